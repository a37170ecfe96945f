/*
 * Supplies the bytes the video tests work on, either read from an asset file or built from packets
 * with libogg. The writer queues packets into one logical stream and copies the finished pages
 * into a string, headers first and frames after them.
 */
#include "tests/video/clip_bytes.h"

#include <ogg/ogg.h>

#include "platform/assets/resources.h"
#include "platform/system/files.h"

namespace videotest {

std::string AssetBytes(const std::string& relative) {
  std::string bytes;
  platform::Files::Read(platform::Resources::Root() / relative, bytes);
  return bytes;
}

std::string WriteOgg(const std::vector<platform::VideoClip::Packet>& headers,
                     const std::vector<platform::VideoClip::Packet>& frames) {
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);
  std::string out;
  ogg_page page;
  // Drains the pages that are ready. Each page points into memory owned by the stream, so its
  // header and body are copied out before the next call.
  auto take = [&](int (*next)(ogg_stream_state*, ogg_page*)) {
    while (next(&stream, &page) != 0) {
      out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
      out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
  };
  std::int64_t number = 0;
  auto put = [&](const platform::VideoClip::Packet& p, bool last, std::int64_t granule) {
    ogg_packet op{};
    // libogg wants a non-const pointer but only copies the data in, so the caller's packet stays
    // unchanged.
    op.packet = const_cast<unsigned char*>(p.data());
    op.bytes = static_cast<long>(p.size());
    op.b_o_s = number == 0;
    op.e_o_s = last;
    op.granulepos = granule;
    // Counts on from headers to frames, so only the very first packet is marked as the beginning
    // of the stream.
    op.packetno = number++;
    ogg_stream_packetin(&stream, &op);
  };
  for (const auto& h : headers) put(h, false, 0);
  // Forces the headers out now; otherwise the first frame could share a page with the last header.
  take(ogg_stream_flush);
  for (std::size_t i = 0; i < frames.size(); ++i) put(frames[i], i + 1 == frames.size(), static_cast<std::int64_t>(i));
  take(ogg_stream_flush);
  ogg_stream_clear(&stream);
  return out;
}

}  // namespace videotest
