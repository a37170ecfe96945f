/*
 * Turns an Ogg file into a clip whose Theora headers and frames are held in memory as separate
 * packets. Bytes go from Open into FromBytes, which cuts pages into packets and then runs the
 * headers through the decoder library to check them and to learn the picture size and frame rate.
 * No frame is decoded here, so a frame with damaged contents shows up later, in the player.
 * LoadVideoFile joins this to the resource loader and answers a failure with a null resource. The
 * Ogg and Theora state sits in two guard types, so an early return needs no clean-up of its own.
 */
#include "platform/video/video_clip.h"

#include <ogg/ogg.h>

#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "platform/system/files.h"
#include "platform/video/theora_library.h"

namespace platform {

namespace {

// Clips are short previews; anything larger is not one of ours.
constexpr std::size_t kMaxClipBytes = std::size_t{16} << 20;

// The length test comes first so that the compare never reads past a page body shorter than 7
// bytes.
bool IsTheoraInfoHeader(const unsigned char* data, long bytes) {
  return bytes >= 7 && data[0] == 0x80 && std::memcmp(data + 1, "theora", 6) == 0;
}

// The Ogg reader's state, freed on every way out.
struct OggReader {
  ogg_sync_state sync;
  ogg_stream_state stream;
  // Set once ogg_stream_init has run. The stream is uninitialised memory until then, and clearing
  // it would free garbage pointers.
  bool streamOpen = false;
  OggReader() { ogg_sync_init(&sync); }
  ~OggReader() {
    if (streamOpen) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;
};

// Theora's header state, freed on every way out.
struct TheoraHeaders {
  const TheoraLibrary& lib;
  th_info info;
  th_comment comment;
  // Allocated by decode_headerin when it reads the setup header. It stays null if that header
  // never comes, which setup_free accepts.
  th_setup_info* setup = nullptr;
  explicit TheoraHeaders(const TheoraLibrary& theora) : lib(theora) {
    lib.info_init(&info);
    lib.comment_init(&comment);
  }
  ~TheoraHeaders() {
    lib.setup_free(setup);
    lib.comment_clear(&comment);
    lib.info_clear(&info);
  }
  TheoraHeaders(const TheoraHeaders&) = delete;
  TheoraHeaders& operator=(const TheoraHeaders&) = delete;
};

std::shared_ptr<Resource> LoadVideoFile(const std::filesystem::path& file, const std::string& path) {
  std::string error;
  // Without the decoder no clip plays: its one line has said so, and the clip is left out.
  if (!TheoraLibrary::Get(error)) return nullptr;
  auto clip = VideoClip::Open(file, error);
  if (!clip) {
    Log::Warning("[Video] '{}' is not a playable clip: {}", path, error);
    return nullptr;
  }
  clip->SetPath(path);
  return clip;
}

}  // namespace

std::shared_ptr<VideoClip> VideoClip::Open(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  FileReadOptions options;
  options.maxBytes = kMaxClipBytes;
  FileStatus status = Files::Read(file, bytes, options);
  if (!status.ok()) {
    error = status.reason.empty() ? FileResultName(status.result) : status.reason;
    return nullptr;
  }
  return FromBytes(bytes, error);
}

std::shared_ptr<VideoClip> VideoClip::FromBytes(std::string_view bytes, std::string& error) {
  OggReader ogg;
  if (bytes.empty()) {
    error = "the file is empty";
    return nullptr;
  }
  const TheoraLibrary* lib = TheoraLibrary::Get(error);
  if (!lib) return nullptr;
  // The whole file goes in as one block, so the loop below never refills the buffer and can take
  // "needs more data" as the end of the file.
  char* buffer = ogg_sync_buffer(&ogg.sync, static_cast<long>(bytes.size()));
  if (!buffer) {
    error = "out of memory";
    return nullptr;
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&ogg.sync, static_cast<long>(bytes.size()));

  auto clip = std::shared_ptr<VideoClip>(new VideoClip());
  std::optional<int> serial;  // the first Theora stream's; other streams are passed over
  bool ended = false;
  ogg_page page;
  for (;;) {
    // 1 is a whole page, 0 means the remaining bytes hold none, and a negative value means bytes
    // were skipped to find the next page. The last is refused, so stray bytes between pages fail
    // the clip.
    int got = ogg_sync_pageout(&ogg.sync, &page);
    if (got == 0) break;
    if (got < 0) {
      error = "a damaged page (lost sync or a wrong checksum)";
      return nullptr;
    }
    if (!serial) {
      // A stream announces its codec on its first page. Pages ahead of the first Theora one, such
      // as an audio stream's opening page, are dropped here.
      if (!ogg_page_bos(&page) || !IsTheoraInfoHeader(page.body, page.body_len)) continue;
      serial = ogg_page_serialno(&page);
      ogg_stream_init(&ogg.stream, *serial);
      ogg.streamOpen = true;
    }
    if (ogg_page_serialno(&page) != *serial || ended) continue;
    if (ogg_stream_pagein(&ogg.stream, &page) != 0) {
      error = "a page out of place in the video stream";
      return nullptr;
    }
    ogg_packet packet;
    // A page may finish several packets or none. A packet that runs on into the next page stays in
    // the stream state until that page is added.
    for (int p; (p = ogg_stream_packetout(&ogg.stream, &packet)) != 0;) {
      if (p < 0) {
        error = "a gap in the video stream (a page is missing)";
        return nullptr;
      }
      // The packet points into the stream's own buffer, which the next page may move or overwrite,
      // so its bytes are copied.
      Packet data(packet.packet, packet.packet + packet.bytes);
      // Header packets have their top bit set and come first; frames never do.
      const bool header = packet.bytes > 0 && (packet.packet[0] & 0x80) != 0;
      // An empty packet has no top bit to test and counts as a frame, so a repeated picture keeps
      // its place in the timing.
      if (header && clip->frames_.empty()) clip->headers_.push_back(std::move(data));
      else clip->frames_.push_back(std::move(data));
      if (packet.e_o_s) ended = true;
    }
  }
  if (!serial) {
    error = "no Theora video stream";
    return nullptr;
  }
  // Zero from ogg_sync_pageout looks the same at a clean end and inside a page. Bytes filled but
  // not yet returned as pages tell the two apart.
  if (ogg.sync.fill > ogg.sync.returned) {
    error = "the file ends inside a page (cut short)";
    return nullptr;
  }

  TheoraHeaders th(*lib);
  for (std::size_t i = 0; i < clip->headers_.size(); ++i) {
    ogg_packet op{};
    op.packet = clip->headers_[i].data();
    op.bytes = static_cast<long>(clip->headers_[i].size());
    // Only the bytes of each packet were kept, so the start-of-stream flag is set again here; the
    // library refuses a first header without it.
    op.b_o_s = i == 0;
    op.packetno = static_cast<ogg_int64_t>(i);
    if (lib->decode_headerin(&th.info, &th.comment, &th.setup, &op) < 0) {
      error = "a damaged stream header";
      return nullptr;
    }
    // The sizes come with the first header: refuse an outsized one before anything else is read.
    if (i == 0 && (th.info.frame_width > kMaxSide || th.info.frame_height > kMaxSide ||
                   th.info.pic_width > kMaxSide || th.info.pic_height > kMaxSide)) {
      error = fmt::format("the frame is {} x {} pixels (picture {} x {}); a clip is at most {} x {}",
                          th.info.frame_width, th.info.frame_height, th.info.pic_width, th.info.pic_height,
                          kMaxSide, kMaxSide);
      return nullptr;
    }
  }
  if (clip->headers_.size() != 3 || !th.setup) {
    error = "the stream headers are incomplete";
    return nullptr;
  }
  if (clip->frames_.empty()) {
    error = "the stream holds no frame";
    return nullptr;
  }
  if (th.info.fps_numerator == 0 || th.info.fps_denominator == 0 || th.info.pic_width == 0 || th.info.pic_height == 0) {
    error = "the stream gives no picture size or frame rate";
    return nullptr;
  }
  clip->width_ = static_cast<int>(th.info.pic_width);
  clip->height_ = static_cast<int>(th.info.pic_height);
  // The cast comes before the division to keep the fraction: 30000 / 1001 gives about 29.97, where
  // whole numbers would give 29.
  clip->frameRate_ = static_cast<double>(th.info.fps_numerator) / th.info.fps_denominator;
  return clip;
}

void RegisterVideoResourceKinds() {
  // The initialiser of a local static runs once even when several threads call this together, so
  // the kind is registered a single time.
  static const bool once = [] {
    Resources::RegisterKind(typeid(VideoClip), {"ogv"}, LoadVideoFile);
    return true;
  }();
  (void)once;
}

}  // namespace platform
