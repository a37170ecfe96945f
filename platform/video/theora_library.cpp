#include "platform/video/theora_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {

// One opening of a file: its functions, or why there are none.
struct Opened {
  std::unique_ptr<TheoraLibrary> library;
  std::string error;
};

struct State {
  std::mutex mutex;
  std::string file = TheoraLibrary::kFileName;
  bool tried = false;  // Get has opened (or failed to open) `file` since it was chosen
  // Every file tried, kept for the process: decoders hold the functions they were made with.
  std::map<std::string, Opened> opened;
};

State& S() {
  static State* s = new State();  // outlives every clip, whatever the order of exit
  return *s;
}

template <class Fn>
bool Find(void* handle, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string("it lacks ") + name;
  return out != nullptr;
}

// Opens `file` and looks every function up; none with `error` set when one is missing. The
// library stays open for the process.
std::unique_ptr<TheoraLibrary> Open(const std::string& file, std::string& error) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : "cannot be opened";
    return nullptr;
  }
  auto lib = std::make_unique<TheoraLibrary>();
  bool ok = Find(handle, "th_info_init", lib->info_init, error);
  ok = Find(handle, "th_info_clear", lib->info_clear, error) && ok;
  ok = Find(handle, "th_comment_init", lib->comment_init, error) && ok;
  ok = Find(handle, "th_comment_clear", lib->comment_clear, error) && ok;
  ok = Find(handle, "th_decode_headerin", lib->decode_headerin, error) && ok;
  ok = Find(handle, "th_setup_free", lib->setup_free, error) && ok;
  ok = Find(handle, "th_decode_alloc", lib->decode_alloc, error) && ok;
  ok = Find(handle, "th_decode_free", lib->decode_free, error) && ok;
  ok = Find(handle, "th_decode_packetin", lib->decode_packetin, error) && ok;
  ok = Find(handle, "th_decode_ycbcr_out", lib->decode_ycbcr_out, error) && ok;
  if (!ok) {
    error = file + ": " + error;
    return nullptr;
  }
  return lib;
}

}  // namespace

const TheoraLibrary* TheoraLibrary::Get(std::string& error) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto [it, fresh] = s.opened.try_emplace(s.file);
  Opened& o = it->second;
  if (fresh) o.library = Open(s.file, o.error);
  if (!s.tried) {
    s.tried = true;
    if (!o.library) Log::Warning("[Video] the video decoder {} cannot be loaded, so no clip plays: {}", s.file, o.error);
  }
  if (!o.library) error = "the video decoder cannot be loaded (" + o.error + ")";
  return o.library.get();
}

void TheoraLibrary::UseFileForTests(std::string file) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (file == s.file) return;
  s.file = std::move(file);
  s.tried = false;
}

}  // namespace platform

PLATFORM_RESET_HOOK([] { platform::TheoraLibrary::UseFileForTests(platform::TheoraLibrary::kFileName); });
