#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pass.h"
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
  RenderSystem::ViewSource views;
  std::vector<Pass> passes;
  int nextPassId = 1;
  DrawList last;
  std::int32_t frames = 0;
};

State& S() {
  static State s;
  return s;
}

void RenderStep() {
  State& s = S();
  RenderSystem::BuildFrame(s.last);
  ++s.frames;
  if (s.backend) s.backend->DrawFrame(s.last);
}

}  // namespace

void RenderSystem::Install() {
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
  Canvas::SetScreenSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}
Vec2 RenderSystem::screenSize() { return Canvas::screenSize(); }
void RenderSystem::SetViewSource(ViewSource source) { S().views = std::move(source); }

int RenderSystem::AddPass(DrawPass pass, PassSource source) {
  int id = S().nextPassId++;
  S().passes.push_back({id, pass, std::move(source)});
  return id;
}

void RenderSystem::RemovePass(int id) {
  std::erase_if(S().passes, [&](const Pass& p) { return p.id == id; });
}

void RenderSystem::BuildFrame(DrawList& out) {
  State& s = S();
  out.Clear();
  out.screenSize = screenSize();

  std::vector<RenderView> views;
  if (s.views) views = s.views();
  std::stable_sort(views.begin(), views.end(), [](const RenderView& a, const RenderView& b) { return a.depth < b.depth; });

  // Active, enabled renderers in hierarchy order (inactive subtrees are skipped).
  std::vector<Renderer*> renderers;
  for (Renderer* r : Object::FindAllOfType<Renderer>())
    if (r->enabled()) renderers.push_back(r);

  std::vector<DrawItem> items;
  for (size_t v = 0; v < views.size(); ++v) {
    const RenderView& view = views[v];
    if (!view.worldToScreen) continue;
    if (view.clears) {
      DrawItem clear;
      clear.kind = DrawKind::Clear;
      clear.source = view.name;
      clear.view = static_cast<std::int32_t>(v);
      clear.color = view.background;
      clear.center = out.screenSize * 0.5f;
      clear.size = out.screenSize;
      out.items.push_back(std::move(clear));
    }
    items.clear();
    for (Renderer* r : renderers)
      if (view.Shows(r->object()->layer())) r->Draw(view, items);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.depth > b.depth;
    });
    for (auto& item : items) {
      item.view = static_cast<std::int32_t>(v);
      out.items.push_back(std::move(item));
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

void RenderSystem::ResetForTests() {
  State& s = S();
  s.backend = nullptr;
  s.last = DrawList{};
  s.frames = 0;
}

}  // namespace platform
