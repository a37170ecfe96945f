/*
 * Once a frame RenderStep rebuilds one shared draw list, hands it to the backend if there is one,
 * and publishes counts taken from that same list. BuildFrame fills the list in two stages: first
 * the world, camera by camera, with items culled and sorted; then whatever the registered passes
 * append, Canvas before Gui. List order is drawing order, so a later stage lies on top of an
 * earlier one. The backend, the passes and the last list live in a single State, and Install has
 * to run before frames are produced.
 */
#include "platform/render/render_system.h"

#include <algorithm>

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

struct State {
  RenderBackend* backend = nullptr;
  std::vector<Pass> passes;
  int nextPassId = 1;
  DrawList last;
  std::int32_t frames = 0;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
State& S() {
  static State s;
  return s;
}

// Whether an item's screen box meets the viewport (items wholly outside are dropped).
bool Overlaps(const DrawItem& item, Vec2 lo, Vec2 hi) {
  Vec2 a = item.center - item.size * 0.5f, b = item.center + item.size * 0.5f;
  if (item.kind == DrawKind::Polyline && !item.points.empty()) {
    a = b = item.points.front();
    // The widest point pads all four sides by its full width, twice what the stroke reaches from
    // its centre line, so the test errs towards keeping a line.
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
    // With 20 pixel type and 5 bytes of text, half is 30 and the box is 60 by 40. Bytes are
    // counted, not characters, so multibyte text gets a wider box.
    a = item.center - Vec2{half, item.fontPixels};
    b = item.center + Vec2{half, item.fontPixels};
  }
  // Boxes that merely touch the viewport's edge count as overlapping.
  return a.x <= hi.x && b.x >= lo.x && a.y <= hi.y && b.y >= lo.y;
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
  // The initialiser of a local static runs once, which keeps a second Install from adding the step
  // and both passes again.
  static const bool installed = [] {
    Engine::Get().AddSystem(Phase::Render, &RenderStep);
    AddPass(DrawPass::Canvas, &AppendCanvasItems);
    AddPass(DrawPass::Gui, &AppendGuiItems);
    return true;
  }();
  (void)installed;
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
  // The camera measures y from the bottom and the list from the top, so the rectangle flips. With
  // h 600, pixelY 100 and pixelHeight 200, the viewport runs from y 300 to y 500.
  view.viewportMin = {camera.pixelX(), h - camera.pixelY() - static_cast<float>(camera.pixelHeight())};
  view.viewportMax = {camera.pixelX() + static_cast<float>(camera.pixelWidth()), h - camera.pixelY()};
  // The camera does not move while one frame's draw list is built.
  view.worldToScreen = [projection = camera.screenProjection(), h](Vec3 world) {
    Vec3 p = projection(world);
    // Only y flips; z passes through unchanged, because callers read it as the distance in front
    // of the camera.
    return Vec3{p.x, h - p.y, p.z};
  };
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
  std::vector<RenderView> views;
  for (const Camera* camera : Camera::EnabledCameras()) views.push_back(ViewOf(*camera));

  // Active, enabled renderers in hierarchy order (inactive subtrees are skipped).
  std::vector<Renderer*> renderers;
  for (Renderer* r : Object::FindAllOfType<Renderer>())
    if (r->enabled()) renderers.push_back(r);

  std::vector<DrawItem> items;
  for (size_t v = 0; v < views.size(); ++v) {
    const RenderView& view = views[v];
    if (!view.worldToScreen) continue;
    if (view.clears) {
      // This goes straight into the output, ahead of the sorted items, so no sortingOrder can put
      // anything of this camera beneath its background.
      DrawItem clear;
      clear.kind = DrawKind::Clear;
      clear.source = view.name;
      clear.view = static_cast<std::int32_t>(v);
      clear.color = view.background;
      clear.center = (view.viewportMin + view.viewportMax) * 0.5f;
      clear.size = view.viewportMax - view.viewportMin;
      out.items.push_back(std::move(clear));
    }
    items.clear();
    for (Renderer* r : renderers)
      if (view.Shows(r->object()->layer())) r->Draw(view, items);
    // Orders and depths (0, 3), (1, 20), (0, 9) come out as (0, 9), (0, 3), (1, 20). The sort must
    // be stable so that full ties keep hierarchy order from frame to frame.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.depth > b.depth;
    });
    for (auto& item : items) {
      if (!Overlaps(item, view.viewportMin, view.viewportMax)) continue;
      item.view = static_cast<std::int32_t>(v);
      // An item that straddles the edge survives the cull, so the clip keeps it from spilling into
      // another camera's viewport.
      item.hasClip = true;
      item.clipMin = view.viewportMin;
      item.clipMax = view.viewportMax;
      out.items.push_back(std::move(item));
    }
  }

  for (DrawPass pass : {DrawPass::Canvas, DrawPass::Gui})
    for (size_t i = 0; i < s.passes.size(); ++i) {
      // Passes are reached by index because a source may add or remove passes while it runs, which
      // would invalidate iterators.
      if (s.passes[i].pass != pass) continue;
      size_t first = out.items.size();
      auto source = s.passes[i].source;  // a pass may remove itself
      source(out);
      // Only what this source appended is stamped, so sources need not set the pass themselves.
      for (size_t k = first; k < out.items.size(); ++k) out.items[k].pass = pass;
    }
}

const DrawList& RenderSystem::lastFrame() { return S().last; }
std::int32_t RenderSystem::framesRendered() { return S().frames; }

// The passes stay because Install will not add them a second time, and nextPassId stays because
// ids already handed out are still in use.
void RenderSystem::Reset() {
  State& s = S();
  s.backend = nullptr;
  s.last = DrawList{};
  s.frames = 0;
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::RenderSystem::Reset);
