// Reading our JSON asset files: UTF-8 (any byte-order mark dropped), one JSON object with a
// "kind" that says what the file holds ("template", "scene", "material", "data").
#pragma once

#include <filesystem>
#include <string>

#include "platform/assets/json_fields.h"

namespace platform {

enum class AssetFileRead { Ok, OtherKind, Broken };

// Reads `file` and checks its kind. Broken: unreadable or not valid JSON (logged, naming the
// file, the place and the reason). OtherKind: a readable file of another kind (not logged:
// another loader may want it); `otherKind` then says what the file holds instead.
AssetFileRead ReadAssetFile(const std::filesystem::path& file, const std::string& kind, Json& out,
                            std::string* otherKind = nullptr);

// "Prefabs/Enemy.json": how messages name a resource's file.
std::string AssetSourceName(const std::filesystem::path& file, const std::string& path);

}  // namespace platform
