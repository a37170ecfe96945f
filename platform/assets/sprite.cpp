/*
 * Turns a resource path into a sprite, either from a png on disk or, by the path's text alone, as
 * a coloured shape with a label. The png route reads just the header for the size and stores the
 * file name for the pixels to be loaded later. The generated route starts from defaults hashed
 * from the path, then one prefix branch at most overrides shape, colour, label or size.
 * RegisterSpriteKind hands both routes to Resources, and a constant at the end runs it during
 * static initialisation.
 */
#include "platform/assets/sprite.h"

#include <cstdint>
#include <fstream>
#include <string_view>

#include "platform/assets/resources.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// Width and height from a png's header (signature, then the IHDR chunk), without decoding.
bool ReadPngSize(const std::filesystem::path& file, std::uint32_t& w, std::uint32_t& h) {
  // The 24 bytes are the 8-byte signature, a 4-byte chunk length, the chunk type at 12, width at
  // 16 and height at 20. A missing or shorter file fails the read.
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 8; ++i)
    if (head[i] != sig[i]) return false;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  // Png integers are big-endian: bytes 00 00 01 00 give 256. Each byte is widened to unsigned
  // before the shift, so a high top byte cannot land in a sign bit.
  auto be = [&](int at) {
    return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
           (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
  };
  w = be(16);
  h = be(20);
  // A zero side or one above 16384 counts as unreadable, so LoadPng returns none for it.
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

// FNV-1a: xor first, then multiply, with unsigned wrap-around intended. Unlike std::hash, it gives
// the same value on every run and platform, which keeps generated colours stable.
std::uint32_t Fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// HSV to RGB with hue in 0..1, split into six sectors. Hue 0.5, sat 0.55, val 0.85 gives h6 = 3, f
// = 0, p = 0.3825, q = 0.85, so case 3 returns a light cyan (0.3825, 0.85, 0.85).
Color FromHue(float hue, float sat, float val) {
  float h6 = hue * 6.f;
  int i = static_cast<int>(h6) % 6;
  float f = h6 - static_cast<float>(static_cast<int>(h6));
  float p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  switch (i) {
    case 0: return {val, t, p, 1};
    case 1: return {q, val, p, 1};
    case 2: return {p, val, t, 1};
    case 3: return {p, q, val, 1};
    case 4: return {t, p, val, 1};
    default: return {val, p, q, 1};
  }
}

// substr clamps its length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The last path segment with the prefix cut off.
std::string Tail(std::string_view path, std::string_view prefix) {
  // The path must already have passed StartsWith with the same prefix; substr throws when the
  // prefix is longer than the path.
  return std::string(path.substr(prefix.size()));
}

// `known` is needed because the fallback white is itself a valid colour.
Color PropColorOf(std::string_view name, bool& known) {
  known = true;
  if (name == "Red") return {0.9f, 0.2f, 0.2f, 1};
  if (name == "Blu") return {0.2f, 0.4f, 0.95f, 1};
  if (name == "Yel") return {1.f, 0.85f, 0.1f, 1};
  known = false;
  return Color::White();
}

}  // namespace

Sprite::~Sprite() {
  // The key function lives here, so any use of Sprite brings its registration along.
}

std::shared_ptr<Sprite> GenerateSprite(const std::string& path) {
  if (!StartsWith(path, "Sprites/")) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->generated = true;
  s->pixelSize = {128, 128};
  std::uint32_t h = Fnv1a(path);
  // Whole degrees 0..359 keep the hue below 1: a remainder of 90 becomes 0.25.
  s->color = FromHue(static_cast<float>(h % 360u) / 360.f, 0.55f, 0.85f);
  std::string_view p = path;
  std::size_t slash = p.rfind('/');
  s->label = std::string(p.substr(slash + 1));
  s->shape = SpriteShape::RoundedRect;

  // Longer prefixes must be tested first. After the plain HeroIcon branch, this one would never be
  // reached and its pictures would be labelled "Shape/...".
  if (StartsWith(p, "Sprites/UI/HeroIcon/Shape/")) {
    s->shape = SpriteShape::Circle;
    s->color = {0.15f, 0.15f, 0.18f, 1};
    s->label = "";
  } else if (StartsWith(p, "Sprites/UI/HeroIcon/")) {
    s->label = Tail(p, "Sprites/UI/HeroIcon/");
  } else if (StartsWith(p, "Sprites/UI/SkillIcon/Icon")) {
    s->shape = SpriteShape::Circle;
    s->label = Tail(p, "Sprites/UI/SkillIcon/Icon");
  } else if (StartsWith(p, "Sprites/UI/BuffIcon/") || StartsWith(p, "Sprites/Buffs/Buff")) {
    s->shape = SpriteShape::Diamond;
    s->label = StartsWith(p, "Sprites/Buffs/Buff") ? Tail(p, "Sprites/Buffs/Buff") : Tail(p, "Sprites/UI/BuffIcon/");
  } else if (StartsWith(p, "Sprites/CircleNums/CircleNum")) {
    // The board's number marks: "01".."06" show the value, "M01" the doubling circle.
    std::string suffix = Tail(p, "Sprites/CircleNums/CircleNum");
    s->shape = SpriteShape::Circle;
    // Zero alpha hides the circle's fill, leaving the white label.
    s->color = {1, 1, 1, 0};
    s->labelColor = Color::White();
    // One leading zero is dropped from two-character suffixes: "06" shows "6", while "12" stays as
    // it is.
    if (suffix == "M01") s->label = "x2";
    else s->label = suffix.size() == 2 && suffix[0] == '0' ? suffix.substr(1) : suffix;
  } else if (StartsWith(p, "Sprites/UI/Circle")) {
    bool known = false;
    Color c = PropColorOf(Tail(p, "Sprites/UI/Circle"), known);
    s->shape = SpriteShape::Circle;
    // An unlisted colour name keeps the hue hashed from the path.
    if (known) s->color = c;
    s->label = "";
  } else if (StartsWith(p, "Sprites/Inline/")) {
    s->pixelSize = {40, 40};
    s->label = Tail(p, "Sprites/Inline/");
  }
  s->SetPath(path);
  return s;
}

void RegisterSpriteKind() {
  // The static's initialiser runs once however often this is called, so explicit calls and the
  // start-up one can mix freely.
  static const bool once = [] {
    Resources::RegisterKind(typeid(Sprite), {"png"}, LoadPng);
    Resources::RegisterGenerator(typeid(Sprite), [](const std::string& path) -> std::shared_ptr<Resource> {
      return GenerateSprite(path);
    });
    return true;
  }();
  (void)once;
}

namespace {
[[maybe_unused]] const bool spriteKindRegistered = (RegisterSpriteKind(), true);
}

}  // namespace platform
