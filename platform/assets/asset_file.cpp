/*
 * Reads a file, parses it as JSON and checks its top-level "kind", stopping at the first step that
 * fails. The caller's `out` is written only on success.
 */
#include "platform/assets/asset_file.h"

#include "platform/assets/text_asset.h"
#include "platform/core/log.h"
#include "platform/system/files.h"

namespace platform {

// The extension comes from the file and the rest from the resource path: "Configs/HitSfx" with a
// .json file gives "Configs/HitSfx.json".
std::string AssetSourceName(const std::filesystem::path& file, const std::string& path) {
  return path + file.extension().string();
}

AssetFileRead ReadAssetFile(const std::filesystem::path& file, const std::string& kind, Json& out, std::string* otherKind) {
  std::string bytes;
  if (const FileStatus read = Files::Read(file, bytes); !read.ok()) {
    Log::Error("{}: can't be read: {}", file.string(), read.reason);
    return AssetFileRead::Broken;
  }
  Json j;
  std::string error;
  if (!ParseJson(StripBom(std::move(bytes)), j, error)) {
    Log::Error("{}: {}", file.string(), error);
    return AssetFileRead::Broken;
  }
  auto other = [&](std::string why) {
    if (otherKind) *otherKind = std::move(why);
    return AssetFileRead::OtherKind;
  };
  if (!j.is_object()) return other(std::string("the file holds ") + JsonTypeName(j) + ", not an object with \"kind\": \"" + kind + "\"");
  auto k = j.find("kind");
  if (k == j.end()) return other("the file has no \"kind\"; expected \"" + kind + "\"");
  // The string test has to come first, because get<std::string>() throws on any other JSON type.
  if (!k->is_string() || k->get<std::string>() != kind)
    return other("\"kind\" is " + k->dump() + ", not \"" + kind + "\"");
  out = std::move(j);
  return AssetFileRead::Ok;
}

}  // namespace platform
