// The link being drawn: which circles joined and in what order, the colour they fixed, the
// score estimate, the line through them, the guide line to the finger and a marker on each.
// On release a link of three or more goes to the board's removal; a shorter one is dropped.
//
// The colour is fixed by the first single-colour circle; a two-colour circle joins a link of a
// colour it holds; touching the circle before the last takes the last one back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/circle_manager.h"
#include "core/big_int.h"
#include "core/prop_color.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/line_renderer.h"

class CircleProperty;

class CircleSelector : public platform::Component {
  PLATFORM_COMPONENT(CircleSelector)

 public:
  static constexpr std::int32_t kShortestLink = 3;  // circles in the shortest link the release accepts

  CircleManager::CircleList selectedCircle;  // the link, in joining order, no repeats
  platform::Handle<platform::Object> lastCircle;
  platform::Handle<platform::Object> touchingCircle;  // under the finger at the latest hit
  std::int32_t colorSelectedIdx = -1;       // link index of the circle that fixed the colour
  PropColor selectedColor = PropColor::Red;  // the colour it fixed (kept after it is freed)
  PropColor dualColor = PropColor::Red;      // the two-colour value while no colour is fixed
  BigInt score;

  // --- designer data
  platform::Handle<platform::LineRenderer> connectionLine;
  platform::Handle<platform::LineRenderer> guideLine;
  std::vector<platform::ColorGradient> lineColors;  // one per single colour
  std::shared_ptr<platform::Template> nodePrefab;    // the marker on each linked circle
  std::vector<platform::Handle<platform::Object>> nodes;

  platform::Handle<CircleManager> cm;
  float timer = 0;

  void VisitFields(platform::FieldVisitor& v) override;

  // A circle is under the finger at a world point.
  void GetTouched(platform::Object* circle, platform::Vec3 point);
  // The guide line from the last linked circle to the finger.
  void DrawLines(platform::Vec3 point);
  // The finger was lifted.
  void FinishSelect();
  void EstimateScore();
  // Drops the link in progress as a rejected release does (nothing happens without one).
  void CancelSelect();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool Matches(const CircleProperty& candidate) const;
  void SelectCircle(platform::Object* circle);
  void UnSelectCircle(platform::Object* circle);
  void RefreshNodesAndLooks();
  void DrawConnectionLine();
  void EndLink();
  platform::Routine ResetLines();

  platform::RoutineHandle lineReset_;
};
