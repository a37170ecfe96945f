/*
 * Keeps one process-wide folder path behind a mutex: the first Path() resolves and creates it, Set
 * replaces it, and Reset, also registered as a reset hook, makes the next Path() read the
 * environment again.
 */
#include "platform/system/data_folder.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {
std::mutex g_mutex;
std::filesystem::path g_path;
bool g_resolved = false;

// A failure is only logged, so callers still get the path and meet the error when they use it.
void Create(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  if (ec) Log::Error("Data folder {} couldn't be created: {}", p.string(), ec.message());
}
}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
  if (const char* env = std::getenv("LINKBATTLE_DATA_DIR"); env && *env) return env;
  // A relative XDG_DATA_HOME is passed over, while LINKBATTLE_DATA_DIR is taken as given.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "linkbattle";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/linkbattle";
  return std::filesystem::current_path() / "linkbattle-data";
}

std::filesystem::path DataFolder::Path() {
  std::lock_guard lock(g_mutex);
  if (!g_resolved) {
    g_path = DefaultPath();
    g_resolved = true;
    Create(g_path);
  }
  return g_path;
}

void DataFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(g_mutex);
  g_path = folder.empty() ? DefaultPath() : std::move(folder);
  g_resolved = true;
  Create(g_path);
}

void DataFolder::Reset() {
  std::lock_guard lock(g_mutex);
  g_path.clear();
  g_resolved = false;
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::DataFolder::Reset);
