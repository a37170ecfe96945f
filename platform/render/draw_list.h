// What one frame puts on the screen, back to front, in window pixels (origin top-left, y down).
// The render system fills it; a backend draws it (SDL) or keeps it for tests (headless).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/pixel_image.h"
#include "platform/core/math.h"

namespace platform {

enum class DrawKind {
  Clear,        // fill `center`/`size` (a camera's viewport) with opaque `color`
  Rect,         // filled rectangle: `center`, `size`
  RoundedRect,  // filled rectangle with `cornerRadius`
  Circle,       // filled disc: `center`, diameter `size.x`
  Polyline,     // `points` with `widths` per point, colours from `color` to `endColor`
  Text,         // `text` at `fontPixels`, centred on `center`, `outlineColor` when its alpha > 0
  Image,        // a picture file `imagePath` (or the in-memory `pixels`) stretched to
                // `center`/`size`, tinted by `color`; with neither (or a file that cannot be
                // read): the missing-picture mark, tinted alike
};

// A coloured part of a text (rich text), or a line break.
struct TextSpan {
  std::string text;             // UTF-8
  Color color = Color::White();
  bool lineBreak = false;
  std::string imageFile;        // an inline picture, a square as tall as the font, drawn tinted by color
};

// Which part of the frame an item belongs to, in drawing order.
enum class DrawPass { World, Canvas, Gui };

struct DrawItem {
  // Provided, so that a new item is not zero-filled before its fields are set: the draw list
  // makes hundreds of items a frame.
  DrawItem() noexcept {}

  DrawKind kind = DrawKind::Rect;
  DrawPass pass = DrawPass::World;
  std::string source;           // name of the object that asked for it (tests, debugging)
  std::int32_t layer = 0;       // the object's layer
  std::int32_t view = -1;       // index of the camera view in this frame (World pass), else -1
  std::int32_t sortingOrder = 0;
  float depth = 0;              // distance from the camera; larger is drawn first
  Vec2 center;                  // pixels
  Vec2 size;                    // pixels
  float cornerRadius = 0;       // pixels (RoundedRect)
  Color color = Color::White();
  Color endColor = Color::White();   // Polyline: colour at the last point
  Color outlineColor = Color::Clear();
  std::vector<Vec2> points;     // Polyline, pixels
  std::vector<float> widths;    // Polyline, pixels, one per point
  std::string text;             // Text (when `spans` is empty)
  std::vector<TextSpan> spans;  // Text: coloured parts, drawn in place of `text`
  float fontPixels = 0;         // Text: font size in pixels
  bool bold = false;            // Text
  bool wrap = false;            // Text: break lines at the width of `size` (when it has one)
  float lineSpacing = 1;        // Text: line height multiplier
  Vec2 align{0.5f, 0.5f};       // Text: place inside the `center`/`size` box (0 left/top, 1 right/bottom)
  std::string imagePath;        // Image: a real file, "" for a missing picture
  std::shared_ptr<const PixelImage> pixels;  // Image: a picture made at run time (never empty)
  Vec2 uvMin{0, 0}, uvMax{1, 1};  // Image: the part of the file drawn (0..1, origin top-left)
  bool hasClip = false;         // draw only inside `clipMin`..`clipMax` (pixels)
  Vec2 clipMin, clipMax;
};

struct DrawList {
  Vec2 screenSize;              // pixels
  std::vector<DrawItem> items;  // back to front

  void Clear() { items.clear(); }
  // Items whose source is `name`, in drawing order (tests).
  std::vector<const DrawItem*> From(const std::string& name) const;
};

}  // namespace platform
