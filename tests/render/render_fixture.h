// A headless world with the render step installed and recording, so each frame's draw list can
// be read back.
#pragma once

#include "platform/render/render_system.h"
#include "tests/support/headless_world.h"

class RenderWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    platform::RenderSystem::Install();
  }

  const platform::DrawList& frame() const { return platform::RenderSystem::lastFrame(); }
  // Index in the last frame of the first item from `source`, -1 when none.
  int IndexOf(const std::string& source) const {
    const auto& items = frame().items;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].source == source) return static_cast<int>(i);
    return -1;
  }
};
