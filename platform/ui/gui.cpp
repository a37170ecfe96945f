/*
 * Records labels, buttons and boxes as draw commands while components make their calls, and hands
 * the finished list to the renderer once a frame. Calls append to the building list of one
 * process-wide State, and EndPass moves that list to published, which commands() returns. Pointer
 * events just store a press and a release; a later button call turns the release into a click by
 * returning true. A control in a row gets its rect at EndRow, so a button there is tested against
 * the rect the control with the same order number had in the previous pass.
 */
#include "platform/ui/gui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/ui/canvas.h"
#include "platform/input/screen.h"

namespace platform {

namespace {

constexpr float kDefaultTextSize = 16;

GuiStyles DefaultStyles() {
  GuiStyles s;
  s.label.alignment = TextAnchor::UpperLeft;
  s.button.alignment = TextAnchor::MiddleCenter;
  s.button.background = {0.25f, 0.25f, 0.3f, 0.9f};
  s.button.padding = 6;
  s.box.background = {0, 0, 0, 0.6f};
  s.box.alignment = TextAnchor::UpperCenter;
  return s;
}

struct Row {
  UiRect rect;              // the row's rect (height grows with its tallest control)
  std::vector<std::size_t> items;  // indexes into the pass's layout items
};

struct Area {
  UiRect rect;
  float cursorY = 0;        // next free y inside the area
  bool inRow = false;
  Row row;
  Area(UiRect r, float y) : rect(r), cursorY(y) {}
};

// A row control waiting for its rect. It holds an index rather than a pointer because building may
// reallocate as it grows.
struct LayoutItem {
  std::size_t command;      // index in building_
  float height;
  float fixedWidth;
  float margin;
};

struct State {
  GuiStyles styles = DefaultStyles();
  GuiMatrix matrix;
  std::vector<GuiCommand> building;
  std::vector<GuiCommand> published;
  std::vector<Area> areas;
  std::vector<LayoutItem> items;
  // Rects of the last pass's controls by order, for buttons whose rect is only known later.
  std::vector<UiRect> lastRects;
  std::vector<std::size_t> controlCommands;  // this pass: command index per control
  bool pointerDown = false;
  Vec2 downPoint{};          // GUI space of the current press
  bool releasePending = false;
  bool releaseSeen = false;  // a pass has started since the release arrived
  Vec2 releaseDown{};
  Vec2 releaseUp{};
  bool consumed = false;
  int controlIndex = 0;
};

State& S() {
  static State s;
  return s;
}

// The static initialiser runs once per process, so EndPass is registered a single time however
// many calls arrive. Reset does not undo the registration.
void EnsureFrameSystem() {
  static const bool once = [] {
    Engine::Get().AddSystem(Phase::Gui, [] { Gui::EndPass(); });
    return true;
  }();
  (void)once;
}

void BeginCall() {
  EnsureFrameSystem();
  // A release that arrived before this pass is visible to this pass only.
  if (S().releasePending) S().releaseSeen = true;
}

// GUI-space rect to screen pixels (top-left origin).
UiRect Apply(const GuiMatrix& m, UiRect r) {
  return {r.x * m.scale.x + m.translation.x, r.y * m.scale.y + m.translation.y, r.width * m.scale.x,
          r.height * m.scale.y};
}

// Flips y and nothing else: on a screen 1080 high, y 1000 becomes 80. The matrix is not undone,
// because clicks are compared with command rects that already have it applied.
Vec2 ScreenToGuiTopLeft(Vec2 screen) { return {screen.x, Screen::size().y - screen.y}; }

float TextSize(const GuiStyle& st) { return st.textSize > 0 ? static_cast<float>(st.textSize) : kDefaultTextSize; }

// A fixed height wins over the text. Otherwise a line takes 1.25 times the text size: one line at
// size 16 with padding 4 gives 20 + 8 = 28, two lines give 48. Empty text still counts as one
// line.
float ContentHeight(std::string_view text, const GuiStyle& st) {
  if (st.fixedHeight > 0) return st.fixedHeight;
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return std::ceil(TextSize(st) * 1.25f * static_cast<float>(lines)) + 2 * st.padding;
}

// Bakes in the matrix as it is now, so a later SetMatrix leaves the command's text size alone.
// Text follows the vertical scale: size 16 under scale (2, 3) becomes 48. The text is copied, so
// the caller's string may go away after the call.
GuiCommand MakeCommand(GuiCommand::Kind kind, UiRect guiRect, std::string_view text, const GuiStyle& st) {
  GuiCommand c;
  c.kind = kind;
  c.rect = Apply(S().matrix, guiRect);
  c.text = std::string(text);
  c.textSize = TextSize(st) * S().matrix.scale.y;
  c.alignment = st.alignment;
  c.bold = st.bold;
  c.textColor = st.textColor;
  c.background = st.background;
  return c;
}

// True once for a click whose press and release both fell inside the screen rect.
bool TakeClick(UiRect screenRect) {
  State& s = S();
  if (!s.releasePending || !s.releaseSeen || s.consumed) return false;
  if (!screenRect.Contains(s.releaseUp) || !screenRect.Contains(s.releaseDown)) return false;
  // The first button that matches takes the click, so where buttons overlap the one called earlier
  // wins.
  s.consumed = true;
  return true;
}

// Adds a stacked control to the innermost area (or at the top-left of the screen without one).
std::size_t AddStacked(GuiCommand::Kind kind, std::string_view text, const GuiStyle& st, UiRect& placed,
                       bool& known) {
  State& s = S();
  float h = ContentHeight(text, st);
  if (s.areas.empty()) s.areas.emplace_back(UiRect{0, 0, Screen::size().x, Screen::size().y}, 0.f);
  Area& a = s.areas.back();
  s.building.push_back(MakeCommand(kind, {}, text, st));
  std::size_t index = s.building.size() - 1;
  // The shares of a row depend on controls still to come, so the command goes in with a
  // placeholder rect and EndRow fills in the real one. The caller learns this from known = false.
  if (a.inRow) {
    a.row.items.push_back(s.items.size());
    s.items.push_back({index, h, st.fixedWidth, st.margin});
    known = false;
    placed = {};
    return index;
  }
  float w = st.fixedWidth > 0 ? st.fixedWidth : a.rect.width;
  placed = {a.rect.x, a.cursorY, w, h};
  a.cursorY += h + st.margin;
  s.building[index].rect = Apply(s.matrix, placed);
  known = true;
  return index;
}

}  // namespace

GuiStyles& Gui::styles() { return S().styles; }
GuiMatrix Gui::matrix() { return S().matrix; }
// The matrix lasts until it is set again or Reset runs; EndPass leaves it alone. A row's rects use
// the matrix in force at EndRow but its text sizes the one at the call, so keep it unchanged
// within a row.
void Gui::SetMatrix(GuiMatrix m) { S().matrix = m; }

void Gui::LabelAt(UiRect rect, std::string_view text, const GuiStyle& style) {
  BeginCall();
  S().building.push_back(MakeCommand(GuiCommand::Kind::Label, rect, text, style));
}

bool Gui::ButtonAt(UiRect rect, std::string_view text, const GuiStyle& style) {
  BeginCall();
  GuiCommand c = MakeCommand(GuiCommand::Kind::Button, rect, text, style);
  State& s = S();
  c.pressed = s.pointerDown && c.rect.Contains(s.downPoint);
  // Must come before the push below, which moves c away.
  bool clicked = TakeClick(c.rect);
  s.building.push_back(std::move(c));
  return clicked;
}

void Gui::BeginArea(UiRect rect, const GuiStyle& style) {
  BeginCall();
  // The background covers the full rect and is recorded ahead of the contents, so it precedes them
  // in the command list.
  if (style.background.a > 0) S().building.push_back(MakeCommand(GuiCommand::Kind::Box, rect, "", style));
  S().areas.emplace_back(rect, rect.y + style.padding);
  Area& a = S().areas.back();
  // Contents use the rect less its padding: {12, 12, 520, 700} with padding 4 becomes {16, 16,
  // 512, 692}.
  a.rect = {rect.x + style.padding, rect.y + style.padding, rect.width - 2 * style.padding,
            rect.height - 2 * style.padding};
  a.cursorY = a.rect.y;
}

void Gui::BeginArea(UiRect rect) {
  GuiStyle none;
  none.padding = 0;
  BeginArea(rect, none);
}

void Gui::EndArea() {
  BeginCall();
  if (S().areas.empty()) {
    Log::Warning("Gui: EndArea without BeginArea");
    return;
  }
  // EndRow works on the innermost area, so an open row has to be settled before that area is
  // popped.
  if (S().areas.back().inRow) EndRow();
  S().areas.pop_back();
}

void Gui::Label(std::string_view text, const GuiStyle& style) {
  BeginCall();
  UiRect placed;
  bool known;
  S().controlCommands.push_back(AddStacked(GuiCommand::Kind::Label, text, style, placed, known));
  // Labels take a number too. controlIndex and controlCommands must advance together, or
  // lastRects[id] would belong to another control.
  ++S().controlIndex;
}

bool Gui::Button(std::string_view text, const GuiStyle& style) {
  BeginCall();
  State& s = S();
  UiRect placed;
  bool known;
  std::size_t index = AddStacked(GuiCommand::Kind::Button, text, style, placed, known);
  int id = s.controlIndex++;
  s.controlCommands.push_back(index);
  // In a row the rect is settled at the row's end: hit-test with last pass's rect.
  UiRect screenRect = known ? s.building[index].rect
                            : (id < static_cast<int>(s.lastRects.size()) ? s.lastRects[id] : UiRect{});
  s.building[index].pressed = s.pointerDown && screenRect.Contains(s.downPoint);
  // Without a rect from the previous pass, as in the first pass of a row, the width is 0 and the
  // button cannot be clicked yet. Since rects are matched by order, keep the sequence of stacked
  // controls stable between passes.
  return screenRect.width > 0 && TakeClick(screenRect);
}

void Gui::Space(float pixels) {
  BeginCall();
  if (S().areas.empty()) S().areas.emplace_back(UiRect{0, 0, Screen::size().x, Screen::size().y}, 0.f);
  Area& a = S().areas.back();
  // Space has no effect inside a row; gaps there come from the controls' margins.
  if (a.inRow) return;
  a.cursorY += pixels;
}

void Gui::BeginRow() {
  BeginCall();
  if (S().areas.empty()) S().areas.emplace_back(UiRect{0, 0, Screen::size().x, Screen::size().y}, 0.f);
  Area& a = S().areas.back();
  // Rows do not nest: a second BeginRow leaves the open row and its controls as they are.
  if (a.inRow) return;
  a.inRow = true;
  a.row = Row{{a.rect.x, a.cursorY, a.rect.width, 0}, {}};
}

void Gui::EndRow() {
  BeginCall();
  State& s = S();
  if (s.areas.empty() || !s.areas.back().inRow) return;
  Area& a = s.areas.back();
  a.inRow = false;
  auto& items = a.row.items;
  if (items.empty()) return;
  float fixed = 0, margins = 0, height = 0;
  int flexible = 0;
  for (std::size_t i : items) {
    auto& it = s.items[i];
    if (it.fixedWidth > 0) fixed += it.fixedWidth;
    else ++flexible;
    if (i != items.back()) margins += it.margin;
    height = std::max(height, it.height);
  }
  // Controls without a fixed width split what is left. In an area 300 wide, one control fixed at
  // 100 with margin 2 and one flexible control give a share of 300 - 100 - 2 = 198. If the fixed
  // widths use up the room, the share is 0.
  float share = flexible > 0 ? std::max(0.f, (a.rect.width - fixed - margins) / static_cast<float>(flexible)) : 0;
  float x = a.rect.x;
  for (std::size_t k = 0; k < items.size(); ++k) {
    auto& it = s.items[items[k]];
    float w = it.fixedWidth > 0 ? it.fixedWidth : share;
    UiRect r{x, a.cursorY, w, it.height};
    s.building[it.command].rect = Apply(s.matrix, r);
    x += w + it.margin;
  }
  // The tallest control sets how far the cursor moves, and the last control's margin becomes the
  // gap below the row. Shorter controls keep their own height at the row's top.
  a.cursorY += height + s.items[items.back()].margin;
}

const std::vector<GuiCommand>& Gui::commands() { return S().published; }

void Gui::EndPass() {
  State& s = S();
  if (!s.areas.empty()) {
    Log::Warning("Gui: {} area(s) left open in this pass", s.areas.size());
    s.areas.clear();
  }
  // The settled rects of this pass's controls, for next pass's hit tests inside rows.
  s.lastRects.clear();
  // Has to read building before it is moved to published below.
  for (std::size_t index : s.controlCommands) s.lastRects.push_back(s.building[index].rect);
  s.published = std::move(s.building);
  s.building.clear();
  s.items.clear();
  s.controlCommands.clear();
  s.controlIndex = 0;
  // A release seen by a pass is over; one that came in after it waits for the next pass.
  if (s.releaseSeen) {
    s.releasePending = false;
    s.releaseSeen = false;
    s.consumed = false;
  }
}

void Gui::OnPointerDown(Vec2 screen, int pointerId) {
  if (pointerId != 0) return;
  EnsureFrameSystem();
  S().pointerDown = true;
  S().downPoint = ScreenToGuiTopLeft(screen);
}

void Gui::OnPointerUp(Vec2 screen, int pointerId) {
  if (pointerId != 0) return;
  EnsureFrameSystem();
  State& s = S();
  // A release without a recorded press cannot form a click.
  if (!s.pointerDown) return;
  s.pointerDown = false;
  s.releasePending = true;
  s.releaseSeen = false;
  s.consumed = false;
  // The press point is copied, so a new press before the next pass cannot alter where this click
  // began. A second release before then replaces the first.
  s.releaseDown = s.downPoint;
  s.releaseUp = ScreenToGuiTopLeft(screen);
}

void Gui::Reset() {
  S() = State{};
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Gui::Reset);
