/*
 * Text passes a depth scan first, then the nlohmann parser builds the tree. The converters then
 * take single values out of it, checking the type before the range and writing `out` only when
 * both hold. The 32-bit and float converters go through their 64-bit counterparts and add a
 * narrower range check.
 */
#include "platform/assets/json_read.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Finds the first bracket that opens a level beyond the limit, outside strings.
bool CheckDepth(std::string_view text, std::string& error) {
  int depth = 0, line = 1, column = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // Columns count bytes, so a character of several UTF-8 bytes advances it by more than one.
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    // Brackets inside a string open no level. In "a\"[" the backslash keeps the quote from ending
    // the string, so the bracket is still skipped.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // The 100th open level passes, the 101st is refused.
      if (++depth > kMaxJsonDepth) {
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": nests deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
        return false;
      }
    } else if (c == ']' || c == '}') {
      // Whether brackets pair up is left to the parser.
      --depth;
    }
  }
  return true;
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the tag.
std::string Untagged(const char* what) {
  std::string_view w = what;
  if (!w.empty() && w.front() == '[') {
    const auto close = w.find("] ");
    if (close != std::string_view::npos) w.remove_prefix(close + 2);
  }
  return std::string(w);
}

std::string Expected(const char* what, const Json& got) { return std::string("expected ") + what + ", got " + JsonTypeName(got); }

}  // namespace

// A refusal for depth leaves `out` as it was; a failed parse leaves it null.
bool ParseJson(std::string_view text, Json& out, std::string& error) {
  if (!CheckDepth(text, error)) return false;
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& e) {
    // Syntax errors name their line and column; an overflowing number names itself.
    error = Untagged(e.what());
  } catch (const std::exception& e) {
    error = e.what();
  }
  out = Json();
  return false;
}

std::string JsonToBool(const Json& v, bool& out) {
  if (!v.is_boolean()) return Expected("true or false", v);
  out = v.get<bool>();
  return {};
}

std::string JsonToInt32(const Json& v, std::int32_t& out) {
  std::int64_t wide = 0;
  if (std::string error = JsonToInt64(v, wide); !error.empty()) return error;
  // 3000000000 fits the 64-bit read and is refused here; 2147483647 still passes.
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
    return "number out of range";
  out = static_cast<std::int32_t>(wide);
  return {};
}

std::string JsonToInt64(const Json& v, std::int64_t& out) {
  // Goes by how the number is stored: 3.0 is a float and is refused, though its value is whole.
  if (!v.is_number_integer()) return Expected("a whole number", v);
  // The parser stores non-negative whole numbers as unsigned. Above 9223372036854775807 the signed
  // read below would no longer give the same number, so the comparison is made unsigned.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return "number out of range";
  out = v.get<std::int64_t>();
  return {};
}

std::string JsonToFloat(const Json& v, float& out) {
  double d = 0;
  if (std::string error = JsonToDouble(v, d); !error.empty()) return error;
  // Must come before the cast: 1e39 is a finite double but no float can hold it. Tiny values pass
  // and may round to 0.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return "number out of range";
  out = static_cast<float>(d);
  return {};
}

std::string JsonToDouble(const Json& v, double& out) {
  if (!v.is_number()) return Expected("a number", v);
  const double d = v.get<double>();
  if (!std::isfinite(d)) return "number out of range";
  out = d;
  return {};
}

std::string JsonToString(const Json& v, std::string& out) {
  if (!v.is_string()) return Expected("a string", v);
  out = v.get<std::string>();
  return {};
}

const char* JsonTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a true/false value";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

}  // namespace platform
