/*
 * Turns png paths into Sprite resources, reading only the header for the size and leaving the
 * pixels undecoded. Static initialisation hands Resources two callbacks: LoadPng for png files and
 * a generator that wraps MissingSprite.
 */
#include "platform/assets/sprite.h"

#include <cstdint>
#include <fstream>

#include "platform/assets/resources.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// Width and height from a png's header (signature, then the IHDR chunk), without decoding.
bool ReadPngSize(const std::filesystem::path& file, std::uint32_t& w, std::uint32_t& h) {
  std::ifstream in(file, std::ios::binary);
  // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20; a
  // shorter file fails the read.
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (head[i] != sig[i]) return false;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  // Png integers are big-endian: bytes 00 00 01 00 give 256 on any host.
  auto be = [&](int at) {
    return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
           (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
  };
  w = be(16);
  h = be(20);
  // w and h are already written when this refuses a size, so callers must check the result first.
  return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

std::shared_ptr<Resource> LoadPng(const std::filesystem::path& file, const std::string& path) {
  std::uint32_t w = 0, h = 0;
  if (!ReadPngSize(file, w, h)) {
    Log::Warning("Sprite: '{}' is not a readable png", path);
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->pixelSize = {static_cast<float>(w), static_cast<float>(h)};
  s->imageFile = file.string();
  return s;
}

}  // namespace

Sprite::~Sprite() {
  // The key function lives here, so any use of Sprite brings its registration along.
}

std::shared_ptr<Sprite> MissingSprite(const std::string& path) {
  Log::Warning("Sprite: no picture at '{}'; it shows the missing-picture mark", path);
  auto s = std::make_shared<Sprite>();
  s->pixelSize = {128, 128};
  s->SetPath(path);
  return s;
}

void RegisterSpriteKind() {
  // The initialiser runs on the first call only, so repeated calls, in whatever order, register
  // the kind once.
  static const bool once = [] {
    Resources::RegisterKind(typeid(Sprite), {"png"}, LoadPng);
    Resources::RegisterGenerator(typeid(Sprite), [](const std::string& path) -> std::shared_ptr<Resource> {
      return MissingSprite(path);
    });
    return true;
  }();
  (void)once;
}

namespace {
[[maybe_unused]] const bool spriteKindRegistered = (RegisterSpriteKind(), true);
}

}  // namespace platform
