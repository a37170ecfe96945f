// The draw list of a whole stage against its recording: the shipped battle scene played headless
// with the mouse from the menu through START to the end screen, and every item of every frame
// (kind, pass, source, layer, camera, order, rectangle, points, colours, text, picture, clip)
// folded into one hash per frame, bit for bit. A change to how the list is built that moves,
// recolours, reorders or drops anything shows as the first frame that differs.
//
// LINKBATTLE_RECORD_DRAW_LIST=1 writes the recording anew (only when what is drawn is meant to
// change); LINKBATTLE_DUMP_DRAW_LIST=FILE writes every frame's items as text, to compare two
// builds line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/render_system.h"
#include "tests/battle/stage_player.h"
#include "tests/battle/stage_scene.h"

using namespace platform;

namespace {

const std::string kRecording = LINKBATTLE_SOURCE_DIR "/tests/render/golden/stage_draw_list.txt";

// Picture paths as the checkout places them, so the recording holds in any clone.
std::string InCheckout(const std::string& path) {
  const std::string root = LINKBATTLE_SOURCE_DIR "/";
  return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

// FNV-1a over the bytes of every field, in a fixed order.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  void Text(const std::string& s) {
    Int(static_cast<std::int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Point(Vec2 v) { Float(v.x); Float(v.y); }
  void Colour(Color c) { Float(c.r); Float(c.g); Float(c.b); Float(c.a); }
  std::uint32_t Value() const { return static_cast<std::uint32_t>(h_ ^ (h_ >> 32)); }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

std::uint32_t HashOf(const DrawList& list) {
  Hasher h;
  h.Point(list.screenSize);
  h.Int(static_cast<std::int64_t>(list.items.size()));
  for (const DrawItem& it : list.items) {
    h.Int(static_cast<int>(it.kind));
    h.Int(static_cast<int>(it.pass));
    h.Text(it.source);
    h.Int(it.layer);
    h.Int(it.view);
    h.Int(it.sortingOrder);
    h.Float(it.depth);
    h.Point(it.center);
    h.Point(it.size);
    h.Float(it.cornerRadius);
    h.Colour(it.color);
    h.Colour(it.endColor);
    h.Colour(it.outlineColor);
    h.Int(static_cast<std::int64_t>(it.points.size()));
    for (Vec2 p : it.points) h.Point(p);
    h.Int(static_cast<std::int64_t>(it.widths.size()));
    for (float w : it.widths) h.Float(w);
    h.Text(it.text);
    h.Int(static_cast<std::int64_t>(it.spans.size()));
    for (const TextSpan& s : it.spans) {
      h.Text(s.text);
      h.Colour(s.color);
      h.Int(s.lineBreak);
      h.Text(InCheckout(s.imageFile));
    }
    h.Float(it.fontPixels);
    h.Int(it.bold);
    h.Int(it.wrap);
    h.Float(it.lineSpacing);
    h.Point(it.align);
    h.Text(InCheckout(it.imagePath));
    h.Int(it.pixels ? 1 : 0);
    if (it.pixels) {
      h.Int(it.pixels->width);
      h.Int(it.pixels->height);
      h.Bytes(it.pixels->rgba.data(), it.pixels->rgba.size());
    }
    h.Point(it.uvMin);
    h.Point(it.uvMax);
    h.Int(it.hasClip);
    h.Point(it.clipMin);
    h.Point(it.clipMax);
  }
  return h.Value();
}

// One item as a line of text, floats as their exact bits (for LINKBATTLE_DUMP_DRAW_LIST).
std::string Describe(const DrawItem& it) {
  std::ostringstream o;
  auto f = [&](float v) { o << ' ' << std::hexfloat << v << std::defaultfloat; };
  o << static_cast<int>(it.kind) << ' ' << static_cast<int>(it.pass) << ' ' << it.source << " L" << it.layer << " v"
    << it.view << " o" << it.sortingOrder;
  f(it.depth);
  f(it.center.x), f(it.center.y), f(it.size.x), f(it.size.y), f(it.cornerRadius);
  for (Color c : {it.color, it.endColor, it.outlineColor}) f(c.r), f(c.g), f(c.b), f(c.a);
  for (Vec2 p : it.points) f(p.x), f(p.y);
  for (float w : it.widths) f(w);
  o << " '" << it.text << "'";
  for (const TextSpan& s : it.spans) o << " ['" << s.text << "' " << s.lineBreak << ' ' << InCheckout(s.imageFile) << ']';
  f(it.fontPixels);
  o << ' ' << it.bold << it.wrap;
  f(it.lineSpacing), f(it.align.x), f(it.align.y);
  o << ' ' << InCheckout(it.imagePath) << ' ' << (it.pixels ? "pixels" : "-");
  f(it.uvMin.x), f(it.uvMin.y), f(it.uvMax.x), f(it.uvMax.y);
  o << " clip" << it.hasClip;
  f(it.clipMin.x), f(it.clipMin.y), f(it.clipMax.x), f(it.clipMax.y);
  return o.str();
}

struct FrameRecord {
  std::size_t items;
  std::uint32_t hash;
};

std::vector<FrameRecord> ReadRecording() {
  std::vector<FrameRecord> out;
  std::ifstream in(kRecording);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    FrameRecord r{};
    unsigned long items = 0;
    unsigned int hash = 0;
    if (std::sscanf(line.c_str(), "%lu %x", &items, &hash) != 2) continue;
    r.items = items;
    r.hash = hash;
    out.push_back(r);
  }
  return out;
}

void WriteRecording(const std::vector<FrameRecord>& frames) {
  std::ofstream out(kRecording);
  out << "# The draw list of stage 7 played headless, one line a frame: item count, hash.\n";
  char line[32];
  for (const FrameRecord& r : frames) {
    std::snprintf(line, sizeof line, "%zu %08x\n", r.items, r.hash);
    out << line;
  }
}

class StageDrawList : public stagetest::StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    RenderSystem::Install();
  }
};

}  // namespace

TEST_F(StageDrawList, EveryFrameOfAWholeStageDrawsWhatItsRecordingHolds) {
  Load(7);
  std::vector<FrameRecord> frames;
  std::ofstream dump;
  if (const char* path = std::getenv("LINKBATTLE_DUMP_DRAW_LIST")) dump.open(path);
  stagetest::StagePlayer player;
  player.eachFrame = [&] {
    const DrawList& list = RenderSystem::lastFrame();
    frames.push_back({list.items.size(), HashOf(list)});
    if (!dump.is_open()) return;
    dump << "frame " << frames.size() << '\n';
    for (const DrawItem& it : list.items) dump << Describe(it) << '\n';
  };
  for (int i = 0; i < 120; ++i) player.Step();  // the menu
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(player.PlayToEnd(900)) << "the stage never ended";
  for (int i = 0; i < 120; ++i) player.Step();  // the end screen pops in
  ASSERT_GT(player.links, 0);

  if (std::getenv("LINKBATTLE_RECORD_DRAW_LIST")) {
    WriteRecording(frames);
    GTEST_SKIP() << "recorded " << frames.size() << " frames into " << kRecording;
  }
  const std::vector<FrameRecord> recorded = ReadRecording();
  ASSERT_FALSE(recorded.empty()) << "no recording at " << kRecording;
  for (std::size_t i = 0; i < frames.size() && i < recorded.size(); ++i) {
    ASSERT_EQ(frames[i].items, recorded[i].items) << "frame " << i + 1 << " drew another number of items";
    ASSERT_EQ(frames[i].hash, recorded[i].hash) << "frame " << i + 1 << " drew something else";
  }
  EXPECT_EQ(frames.size(), recorded.size()) << "the stage took another number of frames";
}
