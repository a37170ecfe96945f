// What the renderer reads: one record per visible graphic, in draw order (canvases by sorting
// order, then hierarchy order inside each). Geometry is final, in screen pixels with the origin
// at the bottom-left and y up (flip with the screen height for a top-left target).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/sprite.h"
#include "platform/core/math.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Graphic;

struct UiDraw {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  Graphic* graphic = nullptr;          // valid until the end of the frame
  std::array<Vec2, 4> corners{};       // drawn quad, counter-clockwise from lower-left
  UiRect rect;                         // bounding box of `corners`
  float rotationDegrees = 0;           // about z, counter-clockwise
  Color color = Color::White();        // tint (image) or base colour (text)
  bool hasClip = false;                // true: draw only inside `clip` (masks above it)
  UiRect clip;
  bool hasShadow = false;              // true: draw a copy first, offset and tinted
  Color shadowColor;
  Vec2 shadowOffset;                   // pixels, x right, y up

  // --- images
  std::shared_ptr<Sprite> sprite;      // nullptr: a plain coloured quad
  UiRect uv{0, 0, 1, 1};               // part of the sprite drawn (0..1, origin bottom-left)

  // --- text
  std::vector<TextRun> runs;           // colour runs, inline sprites and line breaks
  std::vector<std::shared_ptr<Sprite>> runSprites;  // per run: the inline sprite, or nullptr; empty with none
  float fontSize = 0;                  // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;                    // break lines at the rect's width
  float lineSpacing = 1;               // line height multiplier
};

}  // namespace platform
