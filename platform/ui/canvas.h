// The canvas: the root of a UI tree, 1080 units wide and scaled to the screen, so that UI world
// space is screen pixels (origin bottom-left, y up). A canvas is drawn over the screen, or by a
// camera (the camera object's pass draws it; geometry is the same). Canvases draw in sorting
// order; inside one, graphics draw in hierarchy (sibling) order.
//
// The screen's size and safe area are platform::Screen's; every change of them refits the root
// canvases at once.
#pragma once

#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Object;
class RectTransform;

class Canvas : public Component {
  PLATFORM_COMPONENT(Canvas)
 public:
  enum class Mode : int { ScreenOverlay = 0, Camera = 1 };
  static constexpr std::string_view kModeNames[] = {"ScreenOverlay", "Camera"};
  friend constexpr std::span<const std::string_view> EnumNames(Mode) { return kModeNames; }

  Mode mode = Mode::ScreenOverlay;
  Handle<Object> camera;          // the camera object that draws it in Camera mode
  float planeDistance = 100;      // distance in front of that camera (for its depth sorting)
  std::int32_t sortingOrder = 0;  // higher draws later (on top)
  float referenceWidth = 1080;    // canvas units across the screen

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // True when no ancestor holds a canvas (only roots are fitted to the screen).
  bool isRootCanvas() const;
  // The screen camera, or nullptr for a screen overlay.
  Object* worldCamera() const { return mode == Mode::Camera ? camera.get() : nullptr; }

  // Places the root rect over the whole screen at the current scale.
  void Fit();

  void VisitFields(FieldVisitor& v) override;

  // --- frame work (run once a frame in the GUI phase; callers may force it)
  // Fits every root canvas and rebuilds the layout groups of those where something changed
  // (a size, a child added, removed, moved or shown), so rects are current.
  static void UpdateAll();
  // The enabled root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases();
  // Every visible graphic of every canvas in drawing order, with its final screen geometry.
  static std::vector<UiDraw> CollectDraws();

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

// A new active object with a RectTransform, under `parent` (nullptr: a scene root).
Object* CreateUiObject(std::string name, Object* parent = nullptr);

// The graphics a pointer may hit, in drawing order, each with the clip of its masks.
struct UiHitCandidate {
  class Graphic* graphic;
  bool hasClip;
  UiRect clip;
};
std::vector<UiHitCandidate> CollectHitCandidates();

}  // namespace platform
