/*
 * Two routines share the circle list and the isCircleStop flag. The refill routine places a lesson
 * layout, then polls the list and drops circles while the board is not frozen. The removal routine
 * freezes the board, takes the linked circles off the list, returns them to the pool one by one,
 * then unfreezes and passes the last shown score to the battle. OnStart has to run before any
 * draw, because it takes the buff map and works out the sizes and sprites. A reset cancels the
 * link and any removal before it empties the list.
 */
#include "board/circle_manager.h"

#include <algorithm>

#include "board/board_gates.h"
#include "board/circle_property.h"
#include "board/circle_selector.h"
#include "board/move_disapear_shadow.h"
#include "core/buff_data.h"
#include "core/buff_numbers.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/util.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/object_tree.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/physics2d/body2d.h"
#include "platform/render/sprite_renderer.h"

PLATFORM_REGISTER_COMPONENT(CircleManager)

namespace {

// A kinematic body still moves by its velocity, so freezing clears both speeds; a thawed circle
// then starts from rest. Empty handles and objects without a body are skipped.
void SetFrozen(platform::Object* circle, bool frozen) {
  auto* body = circle ? circle->GetComponent<platform::Body2D>() : nullptr;
  if (!body) return;
  if (frozen) {
    body->SetBodyType(platform::BodyType2D::Kinematic);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  } else {
    body->SetBodyType(platform::BodyType2D::Dynamic);
  }
}

}  // namespace

void CircleManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("circlePrefab", circlePrefab);
  v.Field("circleShadowPrefab", circleShadowPrefab);
  v.Field("initCount", initCount);
  v.Field("cam", cam);
  v.Field("estScoreUIAnim", estScoreUIAnim);
}

void CircleManager::OnStart() {
  buffs = BoardBattle::Get().GetCollectedBuffs();
  circles.clear();
  if (circlePrefab && !circlePrefab->tree().tops.empty()) regularSize = circlePrefab->tree().tops.front().scale.x;
  // The centre stays a radius inside each edge, so the whole circle fits: a scale of 1 gives a
  // radius of 0.5 and centres from -1.6 to 1.6.
  radius = regularSize / 2;
  leftX = radius - screenWidth / 2;
  rightX = screenWidth / 2 - radius;
  circleSprites.clear();
  for (std::int32_t v = 1; v <= CircleProperty::kDoublingValue; ++v) {
    std::string suffix = v < CircleProperty::kDoublingValue ? Util::GetTwoDigits(v) : "M0" + std::to_string(1);
    // Pushed in order of value, since LoadSprite looks a sprite up at value - 1.
    circleSprites.push_back(platform::Resources::Load<platform::Sprite>("Sprites/CircleNums/CircleNum" + suffix));
  }
  GetReady();
}

// Writes the level only when the buff is held; without a buff map nothing counts as held.
bool CircleManager::Held(std::int32_t buff, std::int32_t* level) const {
  const std::int32_t* l = buffs ? buffs->Find(buff) : nullptr;
  if (l && level) *level = *l;
  return l != nullptr;
}

float CircleManager::Effect(std::int32_t buff) const {
  std::int32_t level = 0;
  return Held(buff, &level) ? BuffData::GetEffectNum(buff, level) : 0.0f;
}

std::int32_t CircleManager::maxCount() const {
  std::int32_t level = 0;
  // The effect is cut to whole circles: 20 at the start and an effect of 3.7 make 23.
  if (Held(BuffNum::MoreCircles, &level) && level > 0)
    return Saturating::Add(initCount, Saturating::Trunc(Effect(BuffNum::MoreCircles)));
  return initCount;
}

// ---------------------------------------------------------------- refill

void CircleManager::GetReady() {
  refillerActive = false;
  // Never two refills on one board: the earlier one would overfill it.
  refill_.Stop();
  refill_ = StartRoutine(CheckRefillCircles());
}

platform::Routine CircleManager::CheckRefillCircles() {
  // Placed before the first wait, so the first count already includes the layout's circles.
  PlaceTutorialCircles();
  co_await platform::WaitSeconds(0.4f);
  refillerActive = true;
  for (;;) {
    const auto count = static_cast<std::int32_t>(circles.size());
    // One missing circle is tolerated: with a maximum of 20, 19 circles start nothing, while 18
    // start a batch of two. The batch size is fixed here, one circle falls per frame, and a freeze
    // ends the batch early; a later pass counts again.
    if (count < maxCount() - 1 && !isCircleStop) {
      for (std::int32_t n = maxCount() - count; n > 0 && !isCircleStop; --n) {
        DropCircle();
        co_await platform::NextFrame{};
      }
    }
    co_await platform::WaitRealSeconds(0.3f);
    if (!refillerActive) co_return;
  }
}

void CircleManager::PlaceTutorialCircles() {
  const std::int32_t stage = SaveDataObject::GetStageNow();
  if (!BoardGates::IsLessonStage(stage)) return;
  TemplateRef layout = BoardGates::Get().TutorialCirclesOf(stage);
  if (!layout) return;
  platform::Object* root = ObjectPoolController::GetInstance(layout, transform().position(), platform::Quat::Identity(), object());
  if (!root) return;
  bool rootIsCircle = false;
  // Only enabled circles on active objects join the board. They are moved out from under the root,
  // which would otherwise take them along when it is destroyed.
  for (CircleProperty* cp : root->GetComponentsInChildren<CircleProperty>()) {
    platform::Object* o = cp->object();
    if (!cp->enabled() || !o->activeInHierarchy()) continue;
    if (o == root) rootIsCircle = true;
    circles.emplace_back(o);
    o->transform().SetParent(&transform(), true);
  }
  // The emptied root would be handed out empty next time: it goes for good.
  if (!rootIsCircle) platform::Object::Destroy(root);
}

void CircleManager::DropCircle() {
  platform::Vec3 origin = transform().position();
  float x = platform::Random::Range(leftX, rightX);
  // Two units below the top of the camera's half height: a size of 5 drops from 3 above the
  // origin. Without a camera circles start level with the board.
  float y = cam ? cam->orthographicSize - 2 : 0.0f;
  if (platform::Object* c = PutNewCircle({origin.x + x, origin.y + y, 0}, platform::Quat::Identity(), object()))
    circles.emplace_back(c);
}

void CircleManager::GetExtraCircle() { DropCircle(); }

platform::Object* CircleManager::PutNewCircle(platform::Vec3 position, platform::Quat rotation, platform::Object* parent) {
  platform::Object* c = ObjectPoolController::GetInstance(circlePrefab, position, rotation, parent);
  if (!c) return nullptr;
  if (auto* cp = c->GetComponent<CircleProperty>()) {
    cp->colorValue = GetCircleColorIdx();
    cp->value = GetCircleNum();
    cp->ResetCircleColor();
    cp->SetBright(false);
  }
  // RemoveCircles returns circles to the pool while they are still kinematic, so a reused one must
  // be made dynamic again or it would hang in the air.
  SetFrozen(c, false);
  if (auto* body = c->GetComponent<platform::Body2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  platform::Vec3 s = c->transform().localScale();
  c->transform().SetLocalScale({regularSize, regularSize, s.z});
  return c;
}

// ---------------------------------------------------------------- draws

PropColor CircleManager::GetCircleColorIdx() {
  for (std::int32_t i = 0; i < 3; ++i) {
    _colorChances[static_cast<std::size_t>(i)] =
        Saturating::Add(baseChance, Held(BuffNum::RedWeight + i) ? Saturating::Trunc(Effect(BuffNum::RedWeight + i)) : 0);
  }
  // Comes after the buff weights so that no buff can bring the colour back. With main colour 1
  // (Blu), (1 + 2) % 3 = 0 takes Red out.
  if (BoardGates::IsLessonStage(SaveDataObject::GetStageToPlay()))
    _colorChances[static_cast<std::size_t>((BoardBattle::Get().GetMainColorIdx() + 2) % 3)] = 0;
  std::size_t taking = 3;
  // One held dual buff opens all three two-colour slots, and those not held weigh 0. Otherwise
  // slots 3 to 5 are left out of the sum, whatever an earlier draw left there.
  if (Held(BuffNum::DualWeight) || Held(BuffNum::DualWeight + 1) || Held(BuffNum::DualWeight + 2)) {
    taking = 6;
    for (std::int32_t i = 0; i < 3; ++i) {
      _colorChances[static_cast<std::size_t>(3 + i)] =
          Held(BuffNum::DualWeight + i) ? Saturating::Trunc(Effect(BuffNum::DualWeight + i)) : 0;
    }
  }
  std::int32_t total = 0;
  for (std::size_t i = 0; i < taking; ++i) total = Saturating::Add(total, _colorChances[i]);
  if (total <= 0) return PropColor::Red;
  std::int32_t r = platform::Random::Range(0, total);
  // Walks the weights until the draw is used up: with 30, 30, 30 and r = 65 the rest goes 35, 5,
  // -25, which picks index 2.
  for (std::size_t i = 0; i < taking; ++i) {
    r = Saturating::Sub(r, _colorChances[i]);
    if (r < 0) return static_cast<PropColor>(i);
  }
  return PropColor::Red;
}

std::int32_t CircleManager::GetCircleNum() {
  if (Held(BuffNum::Doubling)) {
    // An effect of 0 or less never doubles; above 10000 the range is empty and always doubles.
    const float effect = Effect(BuffNum::Doubling);
    if (effect > 0) {
      const float q = 10000.0f / effect;
      // The effect works as a percentage: 5 gives n = 2000, and 100 of those 2000 draws double.
      // From 100 upward n is at most 100, so every draw doubles.
      const std::int32_t n = Saturating::Trunc(q);
      if (n <= 0 || platform::Random::Range(0, n) < 100) return CircleProperty::kDoublingValue;
    }
  }
  std::int32_t level = 0;
  // The level is the highest index allowed: level 2 draws from weights 5, 4, 3 and gives numbers 1
  // to 3.
  if (Held(BuffNum::HigherNumbers, &level)) return GetRandIdx(moreStarChances, level) + 1;
  return 1;
}

std::int32_t CircleManager::GetRandIdx(std::span<const std::int32_t> weights, std::int32_t maxIdx) {
  if (weights.empty()) return 0;
  // A level beyond the table uses the whole table, and a negative one only the first weight.
  maxIdx = std::clamp(maxIdx, 0, static_cast<std::int32_t>(weights.size()) - 1);
  std::int32_t total = 0;
  for (std::int32_t i = 0; i <= maxIdx; ++i) total = Saturating::Add(total, weights[static_cast<std::size_t>(i)]);
  if (total <= 0) return 0;
  std::int32_t r = platform::Random::Range(0, total);
  for (std::int32_t i = 0; i <= maxIdx; ++i) {
    r = Saturating::Sub(r, weights[static_cast<std::size_t>(i)]);
    if (r < 0) return i;
  }
  return maxIdx;
}

std::shared_ptr<platform::Sprite> CircleManager::LoadSprite(std::int32_t value) const {
  if (value < 1 || value > static_cast<std::int32_t>(circleSprites.size())) return nullptr;
  return circleSprites[static_cast<std::size_t>(value - 1)];
}

// ---------------------------------------------------------------- links

void CircleManager::SetAllCircles(CircleList& chain) const {
  for (const auto& c : circles) {
    if (!c) continue;
    if (std::find(chain.begin(), chain.end(), c) == chain.end()) chain.push_back(c);
  }
}

void CircleManager::ShowEstScore(const BigInt& score) {
  // Kept because RemoveCircles hands this value over as the attack count.
  tmpScore = score;
  BoardBattle::Get().ShowEstScore(score.ToString());
}

void CircleManager::RemoveLinkedCircleNum() {
  if (auto* anim = estScoreUIAnim.get()) anim->SetTrigger("idle");
}

// Reaches only circles still on the list, so a removal must call it before it takes the chain off.
void CircleManager::StopCircleTime() {
  for (const auto& c : circles) SetFrozen(c.get(), true);
  isCircleStop = true;
}

void CircleManager::ResumeCircleTime() {
  for (const auto& c : circles) SetFrozen(c.get(), false);
  isCircleStop = false;
}

void CircleManager::DelayedRemoveCircles(CircleList chain, PropColor color) {
  // Must be filled before the routine starts, because its first step uses it to strip the board
  // list.
  removing_ = std::move(chain);
  removal_ = StartRoutine(RemoveCircles(color));
}

platform::Routine CircleManager::RemoveCircles(PropColor color) {
  if (auto* anim = estScoreUIAnim.get()) anim->SetTrigger("highlight");
  StopCircleTime();
  BoardBattle::Get().SetPlayerAction();
  // Leaves the chain owned by removing_ alone, so the later thaw touches only the circles that
  // stay.
  std::erase_if(circles, [this](const platform::Handle<platform::Object>& c) {
    return std::find(removing_.begin(), removing_.end(), c) != removing_.end();
  });
  while (!removing_.empty()) {
    co_await platform::WaitSeconds(0.08f);
    if (removing_.empty()) break;
    platform::Object* circle = removing_.front().get();
    // Taken off before it goes back to the pool, so a reset during a later wait cannot return it
    // twice.
    removing_.erase(removing_.begin());
    if (!circle) continue;
    // The shadow copies place, scale and colour while the circle still has them, before the pool
    // gets it back. A missing shadow does not stop the removal.
    if (platform::Object* shadow = ObjectPoolController::GetInstance(circleShadowPrefab)) {
      shadow->transform().SetPosition(circle->transform().position());
      shadow->transform().SetLocalScale(circle->transform().localScale());
      if (platform::Object* part = shadow->Find("Circle")) {
        auto* cp = circle->GetComponent<CircleProperty>();
        if (auto* sr = part->GetComponent<platform::SpriteRenderer>(); sr && cp) sr->color = cp->BodyColor();
      }
      if (auto* m = shadow->GetComponent<MoveDisapearShadow>()) m->Init(circle);
    }
    ObjectPoolController::ReturnInstance(circle);
  }
  // A link of five takes 5 x 0.08 + 0.7 = 1.1 s in all before the hand-over.
  co_await platform::WaitSeconds(0.7f);
  if (auto* anim = estScoreUIAnim.get()) anim->SetTrigger("idle");
  ResumeCircleTime();
  BoardBattle::Get().CircleSelectAttack(tmpScore.ToInt(), color);
}

void CircleManager::ResetCircles() {
  if (auto* selector = selector_.get()) selector->CancelSelect();
  if (removal_) {
    // The new stage gets no attack, but the board must not stay frozen or keep stray circles.
    removal_.Stop();
    // These circles have already left the board list, so the loop below would miss them.
    for (const auto& c : removing_) ObjectPoolController::ReturnInstance(c.get());
    removing_.clear();
    if (auto* anim = estScoreUIAnim.get()) anim->SetTrigger("idle");
    // The flag alone is enough: every circle goes to the pool, and PutNewCircle makes its body
    // dynamic on reuse.
    isCircleStop = false;
  }
  for (const auto& c : circles) ObjectPoolController::ReturnInstance(c.get());
  circles = CircleList{};
}

void CircleManager::SetSelector(CircleSelector* selector) { selector_.Reset(selector); }
