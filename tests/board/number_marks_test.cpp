// The circles' number marks: each value's picture shows its label, white on nothing, as the
// painter draws that label at the mark's size.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "platform/assets/sprite.h"
#include "platform/render/draw_list.h"
#include "tests/board/board_scene.h"
#include "tests/render/surface_painter.h"

namespace {

using board_test::BoardScene;

constexpr int kMark = 128;  // pixels

// Which pixels of a kMark square are covered (more than half).
using Mask = std::vector<bool>;

Mask FileMask(const std::string& file) {
  Mask mask;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return mask;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(loaded);
  if (rgba->w == kMark && rgba->h == kMark) {
    for (int y = 0; y < kMark; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < kMark; ++x) {
        const std::uint8_t* p = row + 4 * x;
        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        mask.push_back(p[3] > 128 && white);
      }
    }
  }
  SDL_FreeSurface(rgba);
  return mask;
}

// The label as the painter draws a text of 0.3 of the mark's width across the mark's box.
Mask DrawnMask(const std::string& label) {
  SurfacePainter painter(kMark, kMark);
  platform::DrawList list;
  platform::DrawItem text;
  text.kind = platform::DrawKind::Text;
  text.center = {kMark / 2.0f, kMark / 2.0f};
  text.size = {kMark, kMark};
  text.text = label;
  text.color = platform::Color::White();
  text.fontPixels = 0.3f * kMark;
  list.items.push_back(text);
  painter.Draw(list);
  Mask mask;
  for (int y = 0; y < kMark; ++y)
    for (int x = 0; x < kMark; ++x) mask.push_back(painter.Pixel(x, y).r > 128);
  return mask;
}

// Covered in both, over covered in either.
double Overlap(const Mask& a, const Mask& b) {
  int both = 0, either = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    both += a[i] && b[i];
    either += a[i] || b[i];
  }
  return either > 0 ? static_cast<double>(both) / either : 0;
}

class NumberMarks : public BoardScene {};

TEST_F(NumberMarks, EachValueShowsItsNumberAndTheDoublingCircleShowsX2) {
  std::vector<std::string> labels;
  for (std::int32_t v = 1; v < CircleProperty::kDoublingValue; ++v) labels.push_back(std::to_string(v));
  labels.push_back("x2");
  std::vector<Mask> drawn;
  for (const std::string& label : labels) drawn.push_back(DrawnMask(label));

  for (std::int32_t v = 1; v <= CircleProperty::kDoublingValue; ++v) {
    SCOPED_TRACE(v);
    auto sprite = board->LoadSprite(v);
    ASSERT_NE(sprite, nullptr);
    ASSERT_FALSE(sprite->missing()) << sprite->path() << " has no picture of its own";
    EXPECT_EQ(sprite->pixelSize, (platform::Vec2{kMark, kMark}));
    const Mask file = FileMask(sprite->imageFile);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(kMark * kMark)) << sprite->imageFile;
    EXPECT_FALSE(file[0] || file[kMark - 1] || file[kMark * kMark - 1]) << "nothing around the label";
    const std::size_t own = static_cast<std::size_t>(v - 1);
    EXPECT_GT(Overlap(file, drawn[own]), 0.9) << "the picture of " << labels[own];
    for (std::size_t other = 0; other < labels.size(); ++other) {
      if (other == own) continue;
      EXPECT_LT(Overlap(file, drawn[other]), 0.7) << "not the picture of " << labels[other];
    }
  }
}

}  // namespace
