// The one way our asset files become JSON values, and the one set of range checks for taking
// numbers, texts and flags out of them. Nothing here throws: every failure is a text that says
// where and why ("line 3, column 7: ...", "number out of range").
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::json;

// Deeper nesting than this is refused before it is parsed, so that no reader of the tree runs
// out of stack on a hostile file.
inline constexpr int kMaxJsonDepth = 100;

// Parses `text`; on failure returns false with `error` naming the place and the reason.
bool ParseJson(std::string_view text, Json& out, std::string& error);

// Each returns "" when `v` fits and was stored in `out`, else the reason (out is left as it was).
std::string JsonToBool(const Json& v, bool& out);
std::string JsonToInt32(const Json& v, std::int32_t& out);
std::string JsonToInt64(const Json& v, std::int64_t& out);
std::string JsonToFloat(const Json& v, float& out);  // finite and within float's range
std::string JsonToDouble(const Json& v, double& out);
std::string JsonToString(const Json& v, std::string& out);

// "a string", "a number"... for error texts.
const char* JsonTypeName(const Json& v);

}  // namespace platform
