// The immediate-mode GUI: components call these from their GUI step (OnGui) to draw labels and
// buttons that live for one pass. Coordinates are GUI pixels: origin top-left, y down.
//
//   void OnGui() override {
//     GuiStyle big = Gui::styles().button;  big.textSize = 22;  big.fixedHeight = 56;
//     Gui::BeginArea({12, 12, 520, 700}, Gui::styles().box);
//     Gui::Label("Init: SUCCESS");
//     Gui::Space(8);
//     Gui::BeginRow();
//     if (Gui::Button("Load", big)) Load();     // true once, in the pass after the click
//     Gui::EndRow();
//     Gui::EndArea();
//   }
//
// Each pass records draw commands; at the end of the frame's GUI phase they are published for
// the renderer (commands()) and the next pass starts empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace platform {

// How a label, button or box looks. Copy a default style and change what differs.
struct GuiStyle {
  std::int32_t textSize = 0;      // pixels before the matrix; 0 = the default (16)
  float fixedHeight = 0;          // 0 = from the text
  float fixedWidth = 0;           // 0 = the available width
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  Color textColor = Color::White();
  Color background = Color::Clear();  // alpha 0: no background
  float padding = 4;              // around the text inside the rect
  float margin = 2;               // between stacked controls
};

struct GuiStyles {
  GuiStyle label;
  GuiStyle button;
  GuiStyle box;
};

// Scale then translate, applied to every rect (GUI pixels to screen pixels, top-left origin).
struct GuiMatrix {
  Vec2 scale{1, 1};
  Vec2 translation{};
  static GuiMatrix Scale(float sx, float sy) { return {{sx, sy}, {}}; }
  constexpr bool operator==(const GuiMatrix&) const = default;
};

struct GuiCommand {
  enum class Kind { Box, Label, Button };
  Kind kind = Kind::Label;
  UiRect rect;                    // screen pixels, origin top-left, y down, matrix applied
  std::string text;
  float textSize = 16;            // pixels, matrix applied
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  Color textColor = Color::White();
  Color background = Color::Clear();
  bool pressed = false;           // a button the pointer is holding
};

class Gui {
 public:
  // --- styles and the matrix (process-wide, as components may change and restore them)
  static GuiStyles& styles();
  static GuiMatrix matrix();
  static void SetMatrix(GuiMatrix m);

  // --- fixed rectangles
  static void LabelAt(UiRect rect, std::string_view text, const GuiStyle& style);
  static void LabelAt(UiRect rect, std::string_view text) { LabelAt(rect, text, styles().label); }
  static bool ButtonAt(UiRect rect, std::string_view text, const GuiStyle& style);

  // --- automatic layout: controls stack downwards inside an area; a row places them side by
  // side in equal shares of the width
  static void BeginArea(UiRect rect, const GuiStyle& style);
  static void BeginArea(UiRect rect);
  static void EndArea();
  static void Label(std::string_view text, const GuiStyle& style);
  static void Label(std::string_view text) { Label(text, styles().label); }
  static bool Button(std::string_view text, const GuiStyle& style);
  static bool Button(std::string_view text) { return Button(text, styles().button); }
  static void Space(float pixels);
  static void BeginRow();
  static void EndRow();

  // --- for the renderer and tests
  // The commands of the last finished pass.
  static const std::vector<GuiCommand>& commands();
  // Ends the current pass (the engine's GUI phase does it once a frame).
  static void EndPass();

  // --- fed by UiInput (screen pixels, origin bottom-left)
  static void OnPointerDown(Vec2 screen, int pointerId);
  static void OnPointerUp(Vec2 screen, int pointerId);

  // Default styles, identity matrix, no commands, no pending clicks (a reset point for tests).
  static void Reset();
};

}  // namespace platform
