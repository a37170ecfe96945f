// Feeds arbitrary bytes to the JSON asset readers (the first byte picks a clip, a controller, a
// template, a scene or a data asset): none may crash, hang, throw or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/animation_loaders.h"
#include "platform/assets/clone.h"
#include "platform/assets/data_asset.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/assets/template.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "tests/fuzz/fuzz_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
  static const FuzzFolder folder("lb_fuzz_json_");
  [[maybe_unused]] static const bool ready = [] {
    const fs::path& r = folder.path;
    fs::create_directories(r / "Fuzz");
    platform::Log::ClearSinks();
    return true;
  }();
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: (void)platform::ParseAnimationClip(text); return 0;
    case 1: (void)platform::ParseAnimatorController(text, [](const std::string&) { return nullptr; }); return 0;
    default: break;
  }
  // Templates, scenes and data assets are read through the resources, as the game reads them.
  std::ofstream(Root() / "Fuzz" / "Input.json", std::ios::binary | std::ios::trunc) << text;
  platform::ResetHooks::ResetAll();
  platform::Resources::SetRoot(Root());
  switch (data[0] % 5) {
    case 2: {
      if (auto t = platform::Resources::Load<platform::Template>("Fuzz/Input")) platform::Clone(*t);
      break;
    }
    case 3: {
      if (auto s = platform::Resources::Load<platform::SceneAsset>("Fuzz/Input")) s->Build();
      break;
    }
    default: (void)platform::Resources::Load<platform::DataAsset>("Fuzz/Input"); break;
  }
  platform::ResetHooks::ResetAll();
  return 0;
}
