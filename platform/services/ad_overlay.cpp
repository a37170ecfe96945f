/*
 * Turns the ad network's state into draw items and works out the rectangles they use.
 * InstallAdOverlay hooks AppendOverlay into the GUI pass; each run asks the network what is
 * visible and lays it out anew from the current window size, so no layout is kept between runs.
 * The close button hangs on the panel's rectangle, and drawing takes its panel, button and banner
 * rectangles from the same functions the header declares.
 */
#include "platform/services/ad_overlay.h"

#include <algorithm>

#include "platform/input/screen.h"
#include "platform/render/render_system.h"

namespace platform {

namespace {

// A phone is about 360 density-independent units across; the banner is sized in them.
float UnitPixels() { return static_cast<float>(Screen::width()) / 360.f; }

// Label builds on this as well, so the pass and the source name are set in one place.
DrawItem Box(DrawKind kind, UiRect r, Color color, float corner = 0) {
  DrawItem d;
  d.kind = kind;
  d.pass = DrawPass::Gui;
  d.source = "AdNetwork";
  d.center = r.center();
  d.size = r.size();
  d.color = color;
  d.cornerRadius = corner;
  return d;
}

DrawItem Label(UiRect r, const std::string& text, float pixels, Color color, bool bold, Vec2 align) {
  DrawItem d = Box(DrawKind::Text, r, color);
  d.text = text;
  d.fontPixels = pixels;
  d.bold = bold;
  d.wrap = true;
  d.align = align;
  return d;
}

void AppendOverlay(DrawList& out) {
  const float unit = UnitPixels();
  BannerConfig banner;
  if (AdBannerVisible(&banner)) {
    UiRect r = AdBannerRect(banner);
    out.items.push_back(Box(DrawKind::Rect, r, Color{0.96f, 0.96f, 0.9f, 1}));
    out.items.push_back(Label(r, "Local ad network banner", 14 * unit, Color{0.15f, 0.15f, 0.2f, 1}, true, {0.5f, 0.5f}));
  }
  // The panel's items go in after the banner's, so the dark sheet comes later in the list than the
  // strip when both are up.
  AdScreenContent c = AdShownScreenContent();
  if (!c.shown) return;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  out.items.push_back(Box(DrawKind::Rect, {0, 0, w, h}, Color{0, 0, 0, 0.8f}));
  UiRect panel = AdPanelRect();
  out.items.push_back(Box(DrawKind::RoundedRect, panel, Color{0.16f, 0.2f, 0.3f, 1}, 12 * unit / 3));
  // Comes to 32 pixels in a window 1080 wide, where one unit is 3 pixels.
  const float pad = 16 * unit / 3 * 2;
  UiRect close = AdCloseButtonRect();
  // The width leaves room for the button: at 1080 across, the title ends 28 pixels before it.
  out.items.push_back(Label({panel.x + pad, panel.y + pad, panel.width - 3 * pad - close.width, close.height}, c.title,
                            24 * unit, Color::White(), true, {0, 0.5f}));
  float y = close.yMax() + pad;
  for (const auto& line : c.lines) {
    const float lineHeight = 24 * unit;
    out.items.push_back(Label({panel.x + pad, y, panel.width - 2 * pad, lineHeight}, line, 14 * unit,
                              Color{0.85f, 0.88f, 0.95f, 1}, false, {0, 0.5f}));
    y += lineHeight;
  }
  out.items.push_back(Box(DrawKind::RoundedRect, close, Color{0.85f, 0.25f, 0.25f, 1}, close.height / 4));
  out.items.push_back(Label(close, "X", close.height * 0.55f, Color::White(), true, {0.5f, 0.5f}));
}

}  // namespace

void InstallAdOverlay() {
  RenderSystem::Install();  // the overlay goes after the GUI of the render step
  RenderSystem::AddPass(DrawPass::Gui, &AppendOverlay);
}

UiRect AdPanelRect() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float pw = w * 0.86f, ph = h * 0.56f;
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

UiRect AdCloseButtonRect() {
  UiRect panel = AdPanelRect();
  // Never under 44 pixels: a window 180 wide would scale it to 22, while one 1080 wide gives 132.
  const float size = std::max(44.f, 44 * UnitPixels());
  const float inset = 12 * UnitPixels();
  return {panel.xMax() - inset - size, panel.y + inset, size, size};
}

UiRect AdBannerRect(const BannerConfig& config) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Screen space runs up from the bottom; the overlay's runs down from the top.
  UiRect area{0, 0, w, h};
  if (config.respectSafeArea) {
    const ScreenRect safe = Screen::safeArea();
    area = {safe.x, safe.y, safe.width, safe.height};
  }
  const float unit = UnitPixels();
  const float bw = std::min(320 * unit, area.width), bh = 50 * unit;
  const float left = area.x + (area.width - bw) / 2;
  // With a height of 1920, area.y of 100 and a strip 150 high, the top is 1670, so the strip ends
  // 100 pixels above the window's bottom.
  const float top = h - area.y - bh;
  return {left, top, bw, bh};
}

}  // namespace platform
