#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/enabled_set.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/profiler.h"
#include "platform/core/reset_hooks.h"
#include "platform/render/render_stats.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pass.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

struct Pass {
  int id;
  DrawPass pass;
  RenderSystem::PassSource source;
};

// A key's place in the drawing order as one number (lower first): its rank, then which key it
// is in the low word, so that one comparison orders two.
struct Ranked {
  unsigned __int128 value;
  std::uint32_t key() const { return static_cast<std::uint32_t>(value); }
};

// Lower sorting orders first, then far before near, ties in the renderers' order: the stable
// sort by (sortingOrder, depth) as one number, with depths of either zero alike. A depth that
// is not a number makes the comparison no order at all; then the comparison itself decides,
// as it always did.
void SortInDrawingOrder(const std::vector<DrawKey>& keys, std::vector<Ranked>& order) {
  order.clear();
  bool numbers = true;
  for (std::uint32_t i = 0; i < keys.size(); ++i) {
    const float depth = keys[i].depth == 0 ? 0.0f : keys[i].depth;
    numbers = numbers && !std::isnan(depth);
    std::uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    const std::uint32_t ascending = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
    const auto sortingOrder = static_cast<std::uint32_t>(keys[i].sortingOrder) ^ 0x80000000u;
    const std::uint64_t rank = (std::uint64_t{sortingOrder} << 32) | ~ascending;
    order.push_back({(static_cast<unsigned __int128>(rank) << 32) | i});
  }
  if (numbers) {
    // With the key's number as the last word no two are alike: a plain sort gives the stable order.
    std::sort(order.begin(), order.end(), [](const Ranked& a, const Ranked& b) { return a.value < b.value; });
    return;
  }
  std::stable_sort(order.begin(), order.end(), [&](const Ranked& a, const Ranked& b) {
    const DrawKey &x = keys[a.key()], &y = keys[b.key()];
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    return x.depth > y.depth;
  });
}

// What renderers read from a camera's view, kept to tell whether the next frame's is the same.
struct ViewSeen {
  const Camera* camera = nullptr;
  ScreenProjection projection;
  float screenHeight = 0;
  Vec3 right, up;
  std::uint64_t stamp = 0;

  // Bit by bit: a view that stays the same keeps its stamp.
  bool SameAs(const RenderView& v) const {
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(projection.view.m, v.projection.view.m) && same(projection.projection.m, v.projection.projection.m) &&
           same(projection.x, v.projection.x) && same(projection.y, v.projection.y) &&
           same(projection.width, v.projection.width) && same(projection.height, v.projection.height) &&
           same(screenHeight, v.screenHeight) && same(right, v.right) && same(up, v.up);
  }
};

struct State {
  int renderStepId = 0;  // the engine's id of the render step, 0 while it is not hooked in
  RenderBackend* backend = nullptr;
  std::vector<Pass> passes;
  int nextPassId = 1;
  DrawList last;
  std::int32_t frames = 0;
  // Kept from frame to frame for their storage.
  std::vector<RenderView> views;
  std::vector<ViewSeen> seen, seenNow;  // the last frame's views by camera, and this frame's
  std::uint64_t lastViewStamp = 0;
  std::vector<Renderer*> renderers;
  std::vector<DrawKey> keys;
  std::vector<Ranked> order;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
State& S() {
  static State s;
  return s;
}

// Whether an item's screen box meets the viewport (items wholly outside are dropped).
bool Overlaps(const DrawItem& item, const RenderView& view) {
  Vec2 a = item.center - item.size * 0.5f, b = item.center + item.size * 0.5f;
  if (item.kind == DrawKind::Polyline && !item.points.empty()) {
    a = b = item.points.front();
    float pad = 0;
    for (size_t i = 0; i < item.points.size(); ++i) {
      a = {std::min(a.x, item.points[i].x), std::min(a.y, item.points[i].y)};
      b = {std::max(b.x, item.points[i].x), std::max(b.y, item.points[i].y)};
      if (i < item.widths.size()) pad = std::max(pad, item.widths[i]);
    }
    a -= Vec2{pad, pad};
    b += Vec2{pad, pad};
  } else if (item.kind == DrawKind::Text && item.size.x <= 0) {
    // A free-standing label: a generous guess of its extent.
    float half = item.fontPixels * 0.6f * static_cast<float>(item.text.size()) * 0.5f;
    a = item.center - Vec2{half, item.fontPixels};
    b = item.center + Vec2{half, item.fontPixels};
  }
  return view.Reaches(a, b);
}

// Known from start-up, so that a recorder started before the first frame finds them.
const Counters::Id kDrawCallsCounter = Counters::Define(CounterCategory::Render, counter_names::kDrawCalls);
const Counters::Id kBatchesCounter = Counters::Define(CounterCategory::Render, counter_names::kBatches);
const Counters::Id kSetPassCounter = Counters::Define(CounterCategory::Render, counter_names::kSetPassCalls);

void RenderStep() {
  State& s = S();
  // The list is rebuilt in place, so a pass that reads lastFrame() while it runs sees the new
  // frame as far as it has been built.
  RenderSystem::BuildFrame(s.last);
  ++s.frames;
  if (s.backend) s.backend->DrawFrame(s.last);
  const RenderStats stats = CountRenderStats(s.last);
  Counters::Publish(kDrawCallsCounter, stats.drawCalls);
  Counters::Publish(kBatchesCounter, stats.batches);
  Counters::Publish(kSetPassCounter, stats.setPassCalls);
}

}  // namespace

void RenderSystem::Install() {
  static const bool passes = [] {
    AddPass(DrawPass::Canvas, &AppendCanvasItems);
    AddPass(DrawPass::Gui, &AppendGuiItems);
    return true;
  }();
  (void)passes;
  State& s = S();
  if (s.renderStepId == 0) s.renderStepId = Engine::Get().AddSystem(Phase::Render, &RenderStep);
}

void RenderSystem::Uninstall() {
  State& s = S();
  if (s.renderStepId == 0) return;
  Engine::Get().RemoveSystem(s.renderStepId);
  s.renderStepId = 0;
}

void RenderSystem::SetBackend(RenderBackend* backend) { S().backend = backend; }
void RenderSystem::SetScreenSize(Vec2 pixels) {
  auto w = static_cast<std::int32_t>(pixels.x), h = static_cast<std::int32_t>(pixels.y);
  if (w < 1 || h < 1) return;  // a minimised window may report 0
  Screen::SetSize(w, h);  // the canvases refit themselves
}

RenderView RenderSystem::ViewOf(const Camera& camera) {
  RenderView view;
  view.name = camera.object()->name();
  view.depth = camera.depth;
  view.cullingMask = camera.shownLayers();
  view.background = camera.backgroundColor;
  view.clears = camera.backgroundColor.a > 0;
  view.right = camera.transform().right();
  view.up = camera.transform().up();
  const float h = static_cast<float>(Screen::height());
  view.viewportMin = {camera.pixelX(), h - camera.pixelY() - static_cast<float>(camera.pixelHeight())};
  view.viewportMax = {camera.pixelX() + static_cast<float>(camera.pixelWidth()), h - camera.pixelY()};
  // The camera does not move while one frame's draw list is built.
  view.projection = camera.screenProjection();
  view.screenHeight = h;
  return view;
}

int RenderSystem::AddPass(DrawPass pass, PassSource source) {
  int id = S().nextPassId++;
  S().passes.push_back({id, pass, std::move(source)});
  return id;
}

void RenderSystem::RemovePass(int id) {
  // Ids are not handed out twice, so removing an unknown or already removed id does nothing.
  std::erase_if(S().passes, [&](const Pass& p) { return p.id == id; });
}

void RenderSystem::BuildFrame(DrawList& out) {
  State& s = S();
  out.Clear();
  out.screenSize = Screen::size();

  // Cameras come sorted by depth, ties in hierarchy order.
  std::vector<RenderView>& views = s.views;
  views.clear();
  std::vector<ViewSeen>& seen = s.seenNow;
  seen.clear();
  for (const Camera* camera : Camera::EnabledCameras()) {
    RenderView view = ViewOf(*camera);
    auto last = std::find_if(s.seen.begin(), s.seen.end(), [&](const ViewSeen& v) { return v.camera == camera; });
    view.stamp = last != s.seen.end() && last->SameAs(view) ? last->stamp : ++s.lastViewStamp;
    seen.push_back({camera, view.projection, view.screenHeight, view.right, view.up, view.stamp});
    views.push_back(std::move(view));
  }
  std::swap(s.seen, s.seenNow);

  // Active, enabled renderers in hierarchy order.
  std::vector<Renderer*>& renderers = s.renderers;
  renderers.clear();
  for (Renderer* r : EnabledOfType<Renderer>())
    if (r->enabled() && !r->IsBeingDestroyed()) renderers.push_back(r);

  std::vector<DrawKey>& keys = s.keys;
  for (size_t v = 0; v < views.size(); ++v) {
    const RenderView& view = views[v];
    if (view.clears) {
      DrawItem& clear = out.items.emplace_back();
      clear.kind = DrawKind::Clear;
      clear.source = view.name;
      clear.view = static_cast<std::int32_t>(v);
      clear.color = view.background;
      clear.center = (view.viewportMin + view.viewportMax) * 0.5f;
      clear.size = view.viewportMax - view.viewportMin;
    }
    keys.clear();
    for (Renderer* r : renderers)
      if (view.Shows(r->object()->layer())) r->Prepare(view, keys);
    // The order is settled on the keys; each item is then written once, in its place.
    SortInDrawingOrder(keys, s.order);
    for (const Ranked& ranked : s.order) {
      const DrawKey& key = keys[ranked.key()];
      DrawItem& item = out.items.emplace_back();
      key.renderer->Write(key.item, item);
      if (!Overlaps(item, view)) {
        out.items.pop_back();
        continue;
      }
      item.view = static_cast<std::int32_t>(v);
      item.hasClip = true;
      item.clipMin = view.viewportMin;
      item.clipMax = view.viewportMax;
    }
  }

  for (DrawPass pass : {DrawPass::Canvas, DrawPass::Gui})
    for (size_t i = 0; i < s.passes.size(); ++i) {
      if (s.passes[i].pass != pass) continue;
      size_t first = out.items.size();
      auto source = s.passes[i].source;  // a pass may remove itself
      source(out);
      for (size_t k = first; k < out.items.size(); ++k) out.items[k].pass = pass;
    }
}

const DrawList& RenderSystem::lastFrame() { return S().last; }
std::int32_t RenderSystem::framesRendered() { return S().frames; }

void RenderSystem::Reset() {
  State& s = S();
  s.backend = nullptr;
  s.last = DrawList{};
  s.frames = 0;
  s.seen.clear();
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::RenderSystem::Reset);
