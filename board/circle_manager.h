// The board: the pile of coloured, numbered circles the player links. Circles are pooled copies
// of one template with dynamic bodies, dropped in at a fixed height above the board's origin;
// the board keeps itself full, draws each new circle's colour and number from weights the
// collected buffs change, places the fixed layout of stages 1 to 5, and removes an accepted
// link one circle at a time behind fading shadows before handing it to the battle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "board/board_battle.h"
#include "core/big_int.h"
#include "core/prop_color.h"
#include "platform/anim/animator.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"

class CircleSelector;

class CircleManager : public platform::Component {
  PLATFORM_COMPONENT(CircleManager)

 public:
  using TemplateRef = std::shared_ptr<platform::Template>;
  using CircleList = std::vector<platform::Handle<platform::Object>>;

  // --- designer data
  TemplateRef circlePrefab;        // the circle; its x scale is the diameter in world units
  TemplateRef circleShadowPrefab;  // carries a MoveDisapearShadow and a child sprite "Circle"
  std::int32_t initCount = 20;     // circles on the board without buffs
  platform::Handle<platform::Camera> cam;              // its orthographic size places the drop line
  platform::Handle<platform::Animator> estScoreUIAnim;  // triggers "highlight" and "idle"

  // --- state
  CircleList circles;  // every circle on the board, in the order it arrived
  std::shared_ptr<BoardBattle::BuffMap> buffs;  // the live collected buffs, taken once
  static constexpr float screenWidth = 4.2f;   // width of the drop area, centred on the board
  float radius = 0, leftX = 0, rightX = 0, regularSize = 1;
  static constexpr std::int32_t baseChance = 30;  // base weight of each single colour
  std::array<std::int32_t, 6> _colorChances{};
  static constexpr std::array<std::int32_t, 4> moreStarChances{5, 4, 3, 2};  // numbers 1 to 4
  std::vector<std::shared_ptr<platform::Sprite>> circleSprites;  // index value - 1
  bool isCircleStop = false;    // frozen while a link is removed
  bool refillerActive = false;  // the refill routine may keep running
  BigInt tmpScore;              // the latest estimate shown; becomes the attack count

  void VisitFields(platform::FieldVisitor& v) override;

  std::int32_t maxCount() const;

  // Restarts the refill (and places the stage's layout again on stages 1 to 5).
  void GetReady();
  // Gives every circle back to the pool and starts an empty list. A link in progress is
  // dropped; a removal in progress ends at once without its hand-over.
  void ResetCircles();
  // One more circle at once, over the usual count.
  void GetExtraCircle();
  // Takes and prepares one circle; the caller appends it to the list.
  platform::Object* PutNewCircle(platform::Vec3 position, platform::Quat rotation, platform::Object* parent);
  PropColor GetCircleColorIdx();
  std::int32_t GetCircleNum();
  // A weighted pick among weights 0..maxIdx.
  static std::int32_t GetRandIdx(std::span<const std::int32_t> weights, std::int32_t maxIdx);
  std::shared_ptr<platform::Sprite> LoadSprite(std::int32_t value) const;
  // Appends every board circle not already in the chain, in board order.
  void SetAllCircles(CircleList& chain) const;
  void ShowEstScore(const BigInt& score);
  void RemoveLinkedCircleNum();  // a rejected link: the popup rests
  void StopCircleTime();
  void ResumeCircleTime();
  // Starts removing an accepted link; its first step (freeze, PlayerAction, circles off the
  // list) runs inside this call. After the last circle and 0.7 s the battle gets the link.
  void DelayedRemoveCircles(CircleList chain, PropColor color);

  // The link input registers itself, so a reset can drop the link in progress.
  void SetSelector(CircleSelector* selector);

 protected:
  void OnStart() override;

 private:
  platform::Routine CheckRefillCircles();
  platform::Routine RemoveCircles(PropColor color);
  void PlaceTutorialCircles();
  void DropCircle();
  // True (with the level) when the buff is collected.
  bool Held(std::int32_t buff, std::int32_t* level = nullptr) const;
  float Effect(std::int32_t buff) const;

  platform::RoutineHandle refill_;
  platform::RoutineHandle removal_;
  CircleList removing_;  // chain circles the running removal has not given back yet
  platform::Handle<CircleSelector> selector_;
};
