/*
 * Finds resources by path and kind, trying files under the root, then generators, and caches what
 * it gets. All state sits in one State behind S(), guarded by a mutex that stays held while
 * loaders run. Failures aren't cached, so a later call tries again. SetRoot, UnloadAll and Reset
 * empty the cache but keep registrations, and resources already handed out live on through their
 * shared pointers.
 */
#include "platform/assets/resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/assets/asset_kinds.h"
#include "platform/assets/text_asset.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/files.h"

namespace platform {

namespace {

struct KindInfo {
  // The order is a priority: LoadAny tries the extensions as registered and stops at the first
  // that yields a resource.
  std::vector<std::string> extensions;
  std::vector<Resources::Loader> loaders;  // one per extension
  std::vector<Resources::Generator> generators;
};

struct State {
  // Recursive because LoadAny calls Root() with the lock held, and a loader may load further
  // resources on the same thread.
  std::recursive_mutex mutex;
  std::filesystem::path root;
  bool rootSet = false;
  std::unordered_map<std::type_index, KindInfo> kinds;
  // The kind is part of the key, so one path can be cached both as text and as another kind.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Resource>> cache;
};

std::shared_ptr<Resource> LoadText(const std::filesystem::path& file, const std::string&) {
  std::string bytes;
  if (const FileStatus read = Files::Read(file, bytes); !read.ok()) {
    Log::Error("{}", read.reason);
    return nullptr;
  }
  auto t = std::make_shared<TextAsset>();
  t->text = StripBom(std::move(bytes));
  return t;
}

// Created on first use, so registrations from static initialisers work in whatever order they run,
// and never deleted, so it outlasts other statics. The initialiser fills `kinds` directly: calling
// RegisterKind there would enter S() again before it is ready.
State& S() {
  static State* state = [] {
    auto* s = new State();
    s->kinds[typeid(TextAsset)] = KindInfo{};
    for (const char* ext : {"txt", "csv", "json", "bytes", "xml", "md"}) {
      s->kinds[typeid(TextAsset)].extensions.emplace_back(ext);
      s->kinds[typeid(TextAsset)].loaders.emplace_back(&LoadText);
    }
    for (auto& k : BuiltInAssetKinds()) {
      auto& info = s->kinds[k.kind];
      for (auto& e : k.extensions) {
        info.extensions.push_back(e);
        info.loaders.emplace_back(k.loader);
      }
    }
    return s;
  }();
  return *state;
}

// "Datas/BuffData" must stay inside the root: no absolute paths, no "..".
bool IsSafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::filesystem::path p{std::string(path)};
  // Compares whole parts: "A/../B" is refused, while "A/B..C" passes.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string Normalise(std::string_view path) {
  // "Datas/" and "Datas" must share one cache key. A lone "/" becomes empty, which LoadAny refuses
  // and LoadAllAny takes as the whole root.
  std::string p(path);
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string StripBom(std::string text) {
  // The size test keeps short texts from being read past their end. The casts matter where char is
  // signed, as 0xEF would otherwise compare as a negative number.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

void Resources::SetRoot(std::filesystem::path root) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
  s.rootSet = true;
  s.cache.clear();
}

const std::filesystem::path& Resources::Root() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.rootSet) {
    // An empty variable counts as unset. The choice is kept until SetRoot or Reset.
    const char* env = std::getenv("LINKBATTLE_ASSETS");
    s.root = env && *env ? std::filesystem::path(env) : std::filesystem::path(LINKBATTLE_ASSETS_DIR);
    s.rootSet = true;
  }
  return s.root;
}

void Resources::RegisterKind(std::type_index kind, std::vector<std::string> extensions, Loader loader) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  auto& info = s.kinds[kind];
  for (auto& e : extensions) {
    info.extensions.push_back(e);
    info.loaders.push_back(loader);
  }
}

void Resources::RegisterGenerator(std::type_index kind, Generator generator) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.kinds[kind].generators.push_back(std::move(generator));
}

void Resources::UnloadAll() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
}

void Resources::Reset() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.rootSet = false;
  s.cache.clear();
}

std::shared_ptr<Resource> Resources::LoadAny(std::string_view rawPath, std::type_index kind) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  std::string path = Normalise(rawPath);
  auto key = std::make_pair(path, kind);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  if (!IsSafeRelative(path)) return nullptr;
  auto kit = s.kinds.find(kind);
  if (kit == s.kinds.end()) return nullptr;
  const KindInfo& info = kit->second;
  std::shared_ptr<Resource> result;
  const auto base = Root() / path;
  for (size_t i = 0; i < info.extensions.size() && !result; ++i) {
    // Appends text instead of replacing an extension: "Datas/v1.2" becomes "Datas/v1.2.json" and
    // keeps its ".2".
    auto file = base;
    file += "." + info.extensions[i];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    result = info.loaders[i](file, path);
  }
  // Reached also when a file exists but its loader returned nullptr.
  for (size_t i = 0; i < info.generators.size() && !result; ++i) result = info.generators[i](path);
  if (!result) return nullptr;
  result->SetPath(path);
  s.cache[key] = result;
  return result;
}

std::vector<std::shared_ptr<Resource>> Resources::LoadAllAny(std::string_view rawFolder, std::type_index kind) {
  std::vector<std::string> paths;
  {
    // The lock covers only the gathering of paths; LoadAny takes it anew for each resource.
    auto& s = S();
    std::lock_guard lock(s.mutex);
    std::string folder = Normalise(rawFolder);
    if (!folder.empty() && !IsSafeRelative(folder)) return {};
    auto kit = s.kinds.find(kind);
    if (kit == s.kinds.end()) return {};
    const auto dir = folder.empty() ? Root() : Root() / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {};
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      auto ext = it->path().extension().string();
      if (ext.empty()) continue;
      ext.erase(0, 1);
      auto& exts = kit->second.extensions;
      if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
      // Gives the form LoadAny expects: relative to the root, without extension and with '/' on
      // every platform.
      auto rel = std::filesystem::relative(it->path(), Root(), ec);
      rel.replace_extension();
      paths.push_back(rel.generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  // "A.json" and "A.txt" both yield "A". unique() drops only neighbours, so the sort has to come
  // first.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<std::shared_ptr<Resource>> out;
  for (auto& p : paths)
    if (auto r = LoadAny(p, kind)) out.push_back(std::move(r));
  return out;
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Resources::Reset);
