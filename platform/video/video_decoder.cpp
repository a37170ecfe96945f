/*
 * Feeds a clip's stored packets to the Theora library in order and converts the requested frame to
 * RGBA. Open builds a State from the three headers; DecodeTo then feeds the packets after current_
 * up to the requested index and converts that last picture alone. A decoder cannot step back, so
 * an earlier index replaces the State with a fresh one. current_ and the State must change
 * together, or frames would be decoded against the wrong predecessor.
 */
#include "platform/video/video_decoder.h"

#include <ogg/ogg.h>

#include <algorithm>

#include <fmt/format.h>

#include "platform/video/theora_library.h"

namespace platform {

struct VideoDecoder::State {
  const TheoraLibrary& th;
  th_info info;
  // Null until Start succeeds, so the destructor can also clean up after headers that were
  // refused.
  th_dec_ctx* decoder = nullptr;
  explicit State(const TheoraLibrary& lib) : th(lib) { th.info_init(&info); }
  ~State() {
    if (decoder) th.decode_free(decoder);
    th.info_clear(&info);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Reads the clip's three headers and opens the decoder.
  bool Start(const VideoClip& clip, std::string& error);
};

namespace {

ogg_packet PacketOf(const VideoClip::Packet& p, std::int64_t number) {
  ogg_packet op{};
  op.packet = const_cast<unsigned char*>(p.data());
  op.bytes = static_cast<long>(p.size());
  op.packetno = number;
  // Ogg's mark for a packet without a known position; the clip keeps packet bytes, not their
  // timestamps.
  op.granulepos = -1;
  return op;
}

std::uint8_t Clamp255(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// The picture part of a decoded frame as RGBA (studio-range BT.601, as Theora stores it).
void ToRgba(const th_info& info, const th_ycbcr_buffer planes, PixelImage& out) {
  const int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
  const int x0 = static_cast<int>(info.pic_x), y0 = static_cast<int>(info.pic_y);
  // Colour planes may be smaller than the brightness plane: 4:2:2 halves the width, 4:2:0 both
  // sides. In 4:2:0 the pixel at (5, 3) takes its colour from sample (2, 1).
  const int xdec = info.pixel_fmt == TH_PF_444 ? 0 : 1;
  const int ydec = info.pixel_fmt == TH_PF_420 ? 1 : 0;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  std::uint8_t* dst = out.rgba.data();
  for (int y = 0; y < h; ++y) {
    const unsigned char* yRow = planes[0].data + static_cast<std::ptrdiff_t>(y0 + y) * planes[0].stride;
    const std::ptrdiff_t cRow = static_cast<std::ptrdiff_t>((y0 + y) >> ydec);
    const unsigned char* cbRow = planes[1].data + cRow * planes[1].stride;
    const unsigned char* crRow = planes[2].data + cRow * planes[2].stride;
    for (int x = 0; x < w; ++x) {
      // Fixed point with 8 fraction bits: 298 / 256 stretches 16..235 to 0..255, and 128 rounds.
      // For grey, 16 gives 128 >> 8 = 0 and 235 gives 65390 >> 8 = 255. Values outside that range
      // are why the results are clamped.
      const int c = 298 * (yRow[x0 + x] - 16) + 128;
      const int d = cbRow[(x0 + x) >> xdec] - 128;
      const int e = crRow[(x0 + x) >> xdec] - 128;
      *dst++ = Clamp255((c + 409 * e) >> 8);
      *dst++ = Clamp255((c - 100 * d - 208 * e) >> 8);
      *dst++ = Clamp255((c + 516 * d) >> 8);
      *dst++ = 255;
    }
  }
  ++out.version;
}

}  // namespace

// The clip keeps header bytes, not the parsed form, so each new decoder parses them again. The
// comment and setup data are needed just until decode_alloc returns and are freed on success and
// failure alike.
bool VideoDecoder::State::Start(const VideoClip& clip, std::string& error) {
  th_comment comment;
  th.comment_init(&comment);
  th_setup_info* setup = nullptr;
  bool ok = clip.headers().size() == 3;
  for (std::size_t i = 0; ok && i < clip.headers().size(); ++i) {
    ogg_packet op = PacketOf(clip.headers()[i], static_cast<std::int64_t>(i));
    op.b_o_s = i == 0;
    // Zero would mean that the packet is a frame rather than a header, so it fails as well.
    ok = th.decode_headerin(&info, &comment, &setup, &op) > 0;
  }
  if (ok && setup) decoder = th.decode_alloc(&info, setup);
  th.setup_free(setup);
  th.comment_clear(&comment);
  if (!decoder) {
    error = "the stream headers do not start a decoder";
    return false;
  }
  return true;
}

VideoDecoder::VideoDecoder(std::shared_ptr<const VideoClip> clip, std::unique_ptr<State> state)
    : clip_(std::move(clip)), state_(std::move(state)) {}

// Defined here because destroying state_ needs the full State type, which the header only
// declares.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::shared_ptr<const VideoClip> clip, std::string& error) {
  if (!clip) {
    error = "no clip";
    return nullptr;
  }
  const TheoraLibrary* lib = TheoraLibrary::Get(error);
  if (!lib) return nullptr;
  auto state = std::make_unique<State>(*lib);
  if (!state->Start(*clip, error)) return nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(clip), std::move(state)));
}

bool VideoDecoder::Restart(std::string& error) {
  // The new state is started before the old one is let go, so a failure leaves the decoder and
  // current_ as they were.
  auto fresh = std::make_unique<State>(state_->th);
  if (!fresh->Start(*clip_, error)) return false;
  state_ = std::move(fresh);
  current_ = -1;
  return true;
}

bool VideoDecoder::DecodeTo(std::int32_t index, PixelImage& out, std::string& error) {
  if (index < 0 || index >= clip_->frameCount()) {
    error = fmt::format("frame {} is outside the clip's {} frames", index, clip_->frameCount());
    return false;
  }
  if (index < current_ && !Restart(error)) return false;
  // With current_ at 4, index 7 feeds frames 5, 6 and 7, index 4 feeds nothing and converts the
  // same picture again, and index 2 restarts and feeds 0, 1 and 2.
  while (current_ < index) {
    const std::int32_t next = current_ + 1;
    // Packet numbers carry on after the three headers, so frame 0 is packet 3.
    ogg_packet op = PacketOf(clip_->frames()[static_cast<std::size_t>(next)], 3 + next);
    ogg_int64_t granule = 0;
    const int r = state_->th.decode_packetin(state_->decoder, &op, &granule);
    // TH_DUPFRAME is a success: the packet was empty and the picture before it stays.
    if (r != 0 && r != TH_DUPFRAME) {
      error = fmt::format("frame {} is damaged (decoder error {})", next, r);
      return false;
    }
    // Moves on after the packet is accepted, so after an error it still names the last good frame.
    current_ = next;
  }
  th_ycbcr_buffer planes;
  // The planes point into the decoder's own memory and hold until the next packet, so they are
  // converted at once.
  if (state_->th.decode_ycbcr_out(state_->decoder, planes) != 0) {
    error = fmt::format("frame {} has no picture", index);
    return false;
  }
  ToRgba(state_->info, planes, out);
  return true;
}

}  // namespace platform
