// The flying currency icons: a burst of small icons springs up around the button that gave a
// reward, holds a moment, then flies on a curve to the matching counter (or a corner of the
// canvas when no counter is set). Up to 20 icon images under `panel` are reused round-robin; one
// burst plays at a time, and timing runs on real time, so a paused game does not hold it.
//
// The shop reaches PlayGold and PlayKey by name ("ResourceFlyEffect,Assembly-Gamelore"), taking
// exactly (RectTransform*, int32_t): those names and signatures are a contract.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/assets/sprite.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Canvas;
class Object;
}  // namespace platform

enum class ResourceFlyKind : std::int32_t { Gold = 0, Gem = 1, Key = 2, QuestPoint = 3 };

class ResourceFlyEffect : public platform::Component {
  PLATFORM_COMPONENT(ResourceFlyEffect)

 public:
  static constexpr const char* kTypeName = "ResourceFlyEffect,Assembly-Gamelore";
  static constexpr int kMaxIcons = 20;

  // One icon in flight; points are in `panel`'s local space.
  struct FlyState {
    platform::Handle<platform::Image> img;
    platform::Vec2 start, end, control;
    float hold = 0;         // seconds left before it moves
    float t01 = 0;          // progress, 0 to 1
    float invDuration = 0;  // 1 / duration (999 for a duration of about 0)
  };

  // The effect the static operations use; reads as none once destroyed.
  static platform::Handle<ResourceFlyEffect> instance;

  // --- Designer-set fields
  platform::Handle<platform::RectTransform> panel;  ///< holds the icons; they move in its local space
  platform::Handle<platform::RectTransform> goldTarget;        ///< where gold flies (unset: top-right corner)
  platform::Handle<platform::RectTransform> gemTarget;         ///< where gems fly (unset: top-right corner)
  platform::Handle<platform::RectTransform> keyTarget;         ///< where keys fly (unset: bottom-left corner)
  platform::Handle<platform::RectTransform> questPointTarget;  ///< where quest points fly (unset: top-right)
  std::vector<std::shared_ptr<platform::Sprite>> resourceSprites;  ///< icon per kind, in kind order
  std::shared_ptr<platform::Sprite> questPointSprite;  ///< quest-point icon (unset: resourceSprites[3])
  platform::Vec2 cornerPadding{24, 24};  ///< inset of the corner a kind without target flies to
  std::int32_t maxIconsPerBurst = 20;    ///< icons of one burst at most
  float spawnInterval = 0;     ///< real seconds between the icons' appearance (0: all at once)
  float holdBeforeFly = 0.3f;  ///< real seconds an icon sits where it sprang up
  float duration = 0.55f;      ///< real seconds of the flight itself
  float scatterRadius = 300;   ///< radius of the spring around the source, panel units
  float curveStrength = 0.35f; ///< how far the path bows out, as a share of its length
  platform::AnimationCurve ease01 = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);  ///< flight easing
  float constantScale = 1;     ///< the icons' scale

  // --- Bursts from the pivot of `source`; nothing without an effect, a source, a sprite for the
  // kind, or a count above 0.
  static void PlayGold(platform::RectTransform* source, std::int32_t count);
  static void PlayGem(platform::RectTransform* source, std::int32_t count);
  static void PlayKey(platform::RectTransform* source, std::int32_t count);
  static void PlayQuestPoint(platform::RectTransform* source, std::int32_t count);
  static void Play(ResourceFlyKind kind, platform::RectTransform* source, std::int32_t count);

  // --- Configuration
  void SetPanel(platform::RectTransform* newPanel);  // and rebuilds the icon set
  void SetTargets(platform::RectTransform* gold, platform::RectTransform* gem, platform::RectTransform* key);
  void SetQuestPointTarget(platform::RectTransform* target);
  void SetQuestPointSprite(std::shared_ptr<platform::Sprite> sprite);

  // --- Reading
  const std::vector<FlyState>& activeFlights() const { return _active; }
  const std::vector<platform::Handle<platform::Image>>& icons() const { return _pool; }

  // The effect the static operations use: `instance`, else the first active one in the scenes.
  static ResourceFlyEffect* Find();
  static void ResetStatics() { instance.Reset(); }

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  std::shared_ptr<platform::Sprite> SpriteOf(ResourceFlyKind kind) const;
  platform::RectTransform* TargetOf(ResourceFlyKind kind) const;
  bool TryInit(bool force);
  void StopBurst();
  platform::Vec2 ScreenToPanel(platform::Vec2 screen) const;
  platform::Vec2 EndPoint(ResourceFlyKind kind) const;
  platform::Routine CoBurst(ResourceFlyKind kind, platform::Vec2 startScreen, std::int32_t count,
                            std::shared_ptr<platform::Sprite> sprite);
  void AddFly(platform::Image* img, platform::Vec2 start, platform::Vec2 end, float holdSec);
  void PlaceInPanel(platform::Image& img, platform::Vec2 point) const;
  static void HideIcon(platform::Image& img);

  std::vector<platform::Handle<platform::Image>> _pool;
  std::int32_t _poolCursor = 0;
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::Object> _uiCamera;
  platform::RoutineHandle _burstCo;
  std::vector<FlyState> _active;
};
