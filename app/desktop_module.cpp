#include "app/desktop_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/desktop_loop.h"

namespace {

// The module sits next to the executable.
std::string ModulePath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto dir = ec ? std::filesystem::path(".") : exe.parent_path();
  return (dir / "liblinkbattle_desktop.so").string();
}

}  // namespace

int RunDesktop(const AppOptions& options, const std::function<bool()>& loadFirstScene) {
  const std::string path = ModulePath();
  // Kept loaded to the end: the display libraries register exit handlers of their own.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "linkbattle: cannot load the window module: %s\n", dlerror());
    return 1;
  }
  auto run = reinterpret_cast<RunDesktopFn>(dlsym(module, kRunDesktopEntry));
  if (!run) {
    std::fprintf(stderr, "linkbattle: the window module %s lacks its entry: %s\n", path.c_str(), dlerror());
    return 1;
  }
  return run(&options, &loadFirstScene);
}
