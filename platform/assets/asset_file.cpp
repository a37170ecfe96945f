#include "platform/assets/asset_file.h"

#include <fstream>
#include <sstream>

#include "platform/assets/text_asset.h"
#include "platform/core/log.h"

namespace platform {

std::string AssetSourceName(const std::filesystem::path& file, const std::string& path) {
  return path + file.extension().string();
}

AssetFileRead ReadAssetFile(const std::filesystem::path& file, const std::string& kind, Json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("{}: can't be read", file.string());
    return AssetFileRead::Broken;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = StripBom(ss.str());
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    // Parse again for the position of the fault; the exception stays in here.
    std::string why = "not valid JSON";
    try {
      Json again = Json::parse(text);
      (void)again;
    } catch (const Json::parse_error& e) {
      why = e.what();
    }
    Log::Error("{}: {}", file.string(), why);
    return AssetFileRead::Broken;
  }
  if (!j.is_object()) return AssetFileRead::OtherKind;
  auto k = j.find("kind");
  if (k == j.end() || !k->is_string() || k->get<std::string>() != kind) return AssetFileRead::OtherKind;
  out = std::move(j);
  return AssetFileRead::Ok;
}

}  // namespace platform
