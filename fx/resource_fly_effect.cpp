/*
 * Works in two halves that meet in the list of active flights: a routine brings up the icons and
 * adds a flight for each, and the per-frame update moves the flights and hides each icon on
 * arrival. A static call finds the effect, picks the sprite, makes sure the icon set exists, stops
 * the previous burst and starts the new one. Start and end are converted from screen points to the
 * panel's local space before a flight is made, so the curve is computed in one space.
 */
#include "fx/resource_fly_effect.h"

#include <algorithm>
#include <cmath>

#include "core/util.h"
#include "platform/assets/named_types.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"

PLATFORM_REGISTER_COMPONENT(ResourceFlyEffect)

platform::Handle<ResourceFlyEffect> ResourceFlyEffect::instance;
PLATFORM_RESET_HOOK(ResourceFlyEffect::ResetStatics);

namespace {
// The shop finds the bursts by this name, with no build-time link to them.
[[maybe_unused]] const bool g_named = platform::NamedTypes::Register<ResourceFlyEffect>(ResourceFlyEffect::kTypeName);

constexpr std::size_t kFlightRoom = 32;
}  // namespace

using platform::Image;
using platform::RectTransform;
using platform::Vec2;

void ResourceFlyEffect::VisitFields(platform::FieldVisitor& v) {
  v.Field("panel", panel);
  v.Field("goldTarget", goldTarget);
  v.Field("gemTarget", gemTarget);
  v.Field("keyTarget", keyTarget);
  v.Field("questPointTarget", questPointTarget);
  v.Field("resourceSprites", resourceSprites);
  v.Field("questPointSprite", questPointSprite);
  v.Field("cornerPadding", cornerPadding);
  v.Field("maxIconsPerBurst", maxIconsPerBurst);
  v.Field("spawnInterval", spawnInterval);
  v.Field("holdBeforeFly", holdBeforeFly);
  v.Field("duration", duration);
  v.Field("scatterRadius", scatterRadius);
  v.Field("curveStrength", curveStrength);
  v.Field("ease01", ease01);
  v.Field("constantScale", constantScale);
}

void ResourceFlyEffect::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.StaticMethod("PlayGold", &ResourceFlyEffect::PlayGold)
      .StaticMethod("PlayGem", &ResourceFlyEffect::PlayGem)
      .StaticMethod("PlayKey", &ResourceFlyEffect::PlayKey)
      .StaticMethod("PlayQuestPoint", &ResourceFlyEffect::PlayQuestPoint);
}

// --- life cycle

void ResourceFlyEffect::OnCreate() {
  _active.reserve(kFlightRoom);
  if (!instance) instance = this;
  TryInit(false);
}

// Only an empty handle is filled, so among several effects the first keeps the role; enabling
// another can claim it after a reset or the holder's destruction.
void ResourceFlyEffect::OnEnable() {
  if (!instance) instance = this;
  TryInit(false);
}

ResourceFlyEffect* ResourceFlyEffect::Find() {
  if (ResourceFlyEffect* e = instance.get()) return e;
  ResourceFlyEffect* any = platform::Object::FindAnyOfType<ResourceFlyEffect>();
  if (any) instance = any;
  return any;
}

// --- the icon set

bool ResourceFlyEffect::TryInit(bool force) {
  // The set is kept while it has icons and its canvas lives. The icons are not checked one by one:
  // a destroyed image stays as an empty handle, which CoBurst skips.
  if (!force && !_pool.empty() && _canvas) return true;
  _pool.clear();
  _poolCursor = 0;
  RectTransform* p = panel.get();
  if (!p) return false;
  platform::Canvas* canvas = p->object()->GetComponentInParent<platform::Canvas>();
  _canvas = canvas;
  if (!canvas) return false;
  _uiCamera = canvas->worldCamera();

  // Named icons first ("Resources01".."Resources20"), else every image below the panel.
  for (int i = 1; i <= kMaxIcons; ++i) {
    platform::Transform* child = nullptr;
    const std::string name = "Resources" + Util::GetTwoDigits(i);
    // Only direct children are compared and the first with the name wins. A missing number leaves
    // no gap in the set, since found images are appended.
    for (int c = 0; c < p->transform().childCount(); ++c) {
      platform::Transform* t = p->transform().GetChild(c);
      if (t->object()->name() == name) {
        child = t;
        break;
      }
    }
    if (!child) continue;
    if (Image* img = child->object()->GetComponent<Image>()) _pool.emplace_back(img);
  }
  if (_pool.empty()) {
    for (Image* img : p->object()->GetComponentsInChildren<Image>(true)) {
      // The panel's own image is left out, because HideIcon would deactivate the panel object
      // itself.
      if (img->object() == p->object()) continue;
      _pool.emplace_back(img);
      if (static_cast<int>(_pool.size()) >= kMaxIcons) break;
    }
  }
  for (auto& h : _pool) HideIcon(*h);
  return !_pool.empty();
}

// Both the image and its object are switched off, so CoBurst has to switch both on again.
void ResourceFlyEffect::HideIcon(Image& img) {
  img.SetEnabled(false);
  img.SetRaycastTarget(false);
  img.object()->SetActive(false);
}

// --- bursts

void ResourceFlyEffect::PlayGold(RectTransform* source, std::int32_t count) { Play(ResourceFlyKind::Gold, source, count); }
void ResourceFlyEffect::PlayGem(RectTransform* source, std::int32_t count) { Play(ResourceFlyKind::Gem, source, count); }
void ResourceFlyEffect::PlayKey(RectTransform* source, std::int32_t count) { Play(ResourceFlyKind::Key, source, count); }
void ResourceFlyEffect::PlayQuestPoint(RectTransform* source, std::int32_t count) {
  Play(ResourceFlyKind::QuestPoint, source, count);
}

// The kind's value is its index in the list, as in Gem = 1. A list too short for the kind gives
// null, and Play then does nothing.
std::shared_ptr<platform::Sprite> ResourceFlyEffect::SpriteOf(ResourceFlyKind kind) const {
  if (kind == ResourceFlyKind::QuestPoint) {
    if (questPointSprite) return questPointSprite;
    return resourceSprites.size() > 3 ? resourceSprites[3] : nullptr;
  }
  const auto i = static_cast<std::size_t>(kind);
  return i < resourceSprites.size() ? resourceSprites[i] : nullptr;
}

RectTransform* ResourceFlyEffect::TargetOf(ResourceFlyKind kind) const {
  switch (kind) {
    case ResourceFlyKind::Gold: return goldTarget.get();
    case ResourceFlyKind::Gem: return gemTarget.get();
    case ResourceFlyKind::Key: return keyTarget.get();
    case ResourceFlyKind::QuestPoint: return questPointTarget.get();
  }
  return nullptr;
}

void ResourceFlyEffect::Play(ResourceFlyKind kind, RectTransform* source, std::int32_t count) {
  ResourceFlyEffect* effect = Find();
  if (!effect || !source) return;
  std::shared_ptr<platform::Sprite> sprite = effect->SpriteOf(kind);
  if (!sprite) return;
  // The pivot is taken as a screen point now, so the routine holds no pointer to the source, which
  // may be destroyed while the burst runs.
  const Vec2 startScreen = source->ScreenPivot();
  if (!effect->TryInit(false) || count <= 0) return;
  effect->StopBurst();
  effect->_burstCo = effect->StartRoutine(effect->CoBurst(kind, startScreen, count, std::move(sprite)));
}

// Ends the routine first, so it can add no more flights, then hides the icons still flying.
// Without this, the round-robin could hand a new burst an icon that an old flight is still moving.
void ResourceFlyEffect::StopBurst() {
  StopRoutine(_burstCo);
  for (auto& f : _active) {
    if (Image* img = f.img.get()) {
      img->SetEnabled(false);
      img->object()->SetActive(false);
    }
  }
  _active.clear();
}

Vec2 ResourceFlyEffect::ScreenToPanel(Vec2 screen) const {
  RectTransform* p = panel.get();
  return p ? p->ScreenToLocal(screen) : Vec2{};
}

// Without a target the padding moves the point inward from the corner: a top-right corner at (540,
// 960) with padding (24, 24) gives (516, 936), and for keys a bottom-left corner at (-540, -960)
// gives (-516, -936).
Vec2 ResourceFlyEffect::EndPoint(ResourceFlyKind kind) const {
  if (RectTransform* target = TargetOf(kind)) return ScreenToPanel(target->ScreenPivot());
  platform::Canvas* canvas = _canvas.get();
  RectTransform* canvasRect = canvas ? canvas->object()->GetComponent<RectTransform>() : nullptr;
  if (!canvasRect || !panel) return {};
  // World corners run counter-clockwise from the lower left: 0 lower left, 2 upper right.
  const auto corners = canvasRect->WorldCorners();
  if (kind == ResourceFlyKind::Key) {
    const Vec2 bottomLeft = ScreenToPanel(platform::UiWorldToScreenPoint(corners[0]));
    return bottomLeft + cornerPadding;
  }
  const Vec2 topRight = ScreenToPanel(platform::UiWorldToScreenPoint(corners[2]));
  return topRight - cornerPadding;
}

platform::Routine ResourceFlyEffect::CoBurst(ResourceFlyKind kind, Vec2 startScreen, std::int32_t count,
                                             std::shared_ptr<platform::Sprite> sprite) {
  const int poolSize = static_cast<int>(_pool.size());
  // A count of 50 with a limit of 20 and 12 icons gives 12, so no icon is used twice in one burst.
  // The lower bound of 1 still shows one icon when the limit is set to 0.
  const int n = std::max(1, std::min({count, maxIconsPerBurst, poolSize}));
  // The end is worked out once per burst, so a target that moves afterwards is not followed.
  const Vec2 end = EndPoint(kind);
  const Vec2 startInPanel = ScreenToPanel(startScreen);
  for (int i = 0; i < n; ++i) {
    // The cursor carries over between bursts: with 20 icons, a burst of 8 takes 0 to 7 and the
    // next begins at 8.
    Image* img = _pool[static_cast<std::size_t>(_poolCursor % poolSize)].get();
    ++_poolCursor;
    if (img) {
      img->SetSprite(sprite);
      img->SetNativeSize();
      img->SetRaycastTarget(false);
      img->SetEnabled(true);
      img->object()->SetActive(true);
      if (RectTransform* rt = img->rectTransform()) {
        // With the pivot centred, the position set by PlaceInPanel is the icon's middle, whatever
        // layout the image had before.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
      }
      img->transform().SetLocalScale({constantScale, constantScale, constantScale});
      img->transform().SetLocalRotation(platform::Quat{});
      const Vec2 start = startInPanel + platform::Random::InsideUnitCircle() * scatterRadius;
      PlaceInPanel(*img, start);
      AddFly(img, start, end, holdBeforeFly);
    }
    if (spawnInterval > 0) {
      float waited = 0;
      // The wait ends on a frame boundary: 0.05 s at 20 ms per frame takes three frames, and the
      // extra 10 ms are not carried into the next wait. With an interval of 0 the loop never
      // suspends.
      while (waited < spawnInterval) {
        co_await platform::NextFrame{};
        waited += platform::Time::unscaledDeltaTime();
      }
    }
  }
  // Only the spawning is over here; the flights already added go on in OnUpdate.
  _burstCo = {};
}

// The control point sits beside the middle of the path, on a random side. From (0, 0) to (100, 0)
// with a strength of 0.35 it is (50, 35) or (50, -35), and the path itself bows out by half of
// that, 17.5.
void ResourceFlyEffect::AddFly(Image* img, Vec2 start, Vec2 end, float holdSec) {
  platform::Color c = img->color();
  c.a = 1;
  img->SetColor(c);

  const Vec2 delta = end - start;
  const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  // When start and end coincide there is no direction to divide out, so the control point falls on
  // the middle.
  const Vec2 perpendicular = d > 1e-5f ? Vec2{-delta.y / d, delta.x / d} : Vec2{};
  const float side = platform::Random::Value() < 0.5f ? -1.0f : 1.0f;
  const Vec2 mid{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f};
  const Vec2 control = mid + perpendicular * (side * d * curveStrength);

  FlyState f;
  f.img = img;
  f.start = start;
  f.end = end;
  f.control = control;
  f.hold = std::max(holdSec, 0.0f);
  f.t01 = 0;
  // At 999 a frame of 16 ms adds about 16 to the progress, so the flight ends in its first moving
  // frame.
  f.invDuration = duration > 0.001f ? 1.0f / duration : 999.0f;
  _active.push_back(std::move(f));
}

// Goes through world space because an icon may sit deeper than directly under the panel. Only x
// and y change; the icon keeps its own world depth.
void ResourceFlyEffect::PlaceInPanel(Image& img, Vec2 point) const {
  RectTransform* p = panel.get();
  if (!p) return;
  const platform::Vec3 here = img.transform().position();
  const platform::Vec3 world = p->transform().TransformPoint({point.x, point.y, 0});
  img.transform().SetPosition({world.x, world.y, here.z});
}

// --- flight

void ResourceFlyEffect::OnUpdate() {
  if (_active.empty()) return;
  const float dt = platform::Time::unscaledDeltaTime();
  // Runs from the back, so erasing entry k shifts only entries already handled. The reference f
  // must not be used after the erase.
  for (std::size_t k = _active.size(); k-- > 0;) {
    FlyState& f = _active[k];
    Image* img = f.img.get();
    if (!img) {
      _active.erase(_active.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    // Time left over from the hold is dropped: 0.03 s at 20 ms per frame holds for two frames, and
    // the third begins the move. Placing the icon again each frame keeps it at its panel point if
    // the panel moves.
    if (f.hold > 0) {
      f.hold -= dt;
      PlaceInPanel(*img, f.start);
      continue;
    }
    f.t01 += dt * f.invDuration;
    float t = std::clamp(f.t01, 0.0f, 1.0f);
    // Easing shapes only the position. The end of the flight is tested on the raw progress, so a
    // curve that reaches 1 early does not cut it short.
    if (!ease01.empty()) t = ease01.Evaluate(t);
    const float u = 1 - t;
    // Quadratic Bezier weights that add up to 1: at t = 0.5 they are 0.25 for the start, 0.5 for
    // the control point and 0.25 for the end.
    const Vec2 p = f.start * (u * u) + f.control * (2 * t * u) + f.end * (t * t);
    PlaceInPanel(*img, p);
    if (f.t01 >= 1) {
      img->SetEnabled(false);
      img->object()->SetActive(false);
      _active.erase(_active.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

// --- configuration

void ResourceFlyEffect::SetPanel(RectTransform* newPanel) {
  panel = newPanel;
  // Forced, because the old icons and canvas would otherwise make the set look ready and the new
  // panel would be ignored.
  TryInit(true);
}

// Null is allowed and sends that kind to its corner. A change applies from the next burst, as a
// running one has its end fixed.
void ResourceFlyEffect::SetTargets(RectTransform* gold, RectTransform* gem, RectTransform* key) {
  goldTarget = gold;
  gemTarget = gem;
  keyTarget = key;
}

void ResourceFlyEffect::SetQuestPointTarget(RectTransform* target) { questPointTarget = target; }

void ResourceFlyEffect::SetQuestPointSprite(std::shared_ptr<platform::Sprite> sprite) {
  questPointSprite = std::move(sprite);
}
