/*
 * Converts between the settings map and its text form. Escaping leaves no raw tab or line feed
 * inside a key or value, so the reader can split on those bytes first and unescape afterwards. A
 * bad line costs only that entry; a wrong header stops the reading with an empty map.
 */
#include "platform/system/settings_text.h"

#include <optional>

namespace platform {

namespace {

// Compared exactly, so changing this text makes existing files count as damaged.
constexpr std::string_view kHeader = "linkbattle-settings 1";

// One line per entry: key TAB value, with backslash escapes for the bytes that would break it.
std::string Escape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, because UTF-8 bytes from 0x80 up would be negative as signed char and pass the
  // control-byte test below.
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          // Always two digits, as the reader expects: byte 0x1B gives \x1B.
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      // Escape never leaves such a byte raw, so finding one means the text is garbled.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Here i is at the x, and both digits must lie inside the text: "\x4" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

SettingsParse ParseSettingsText(std::string_view text, SettingsValues& values) {
  SettingsParse result;
  values.clear();
  size_t eol = text.find('\n');
  if (eol == std::string_view::npos || text.substr(0, eol) != kHeader) return result;
  result.headerOk = true;
  text.remove_prefix(eol + 1);
  while (!text.empty()) {
    eol = text.find('\n');
    if (eol == std::string_view::npos) {
      ++result.dropped;  // cut short: the last entry never got its end of line
      break;
    }
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    size_t tab = line.find('\t');
    // The first tab divides the line; a second one stays in the value and makes Unescape refuse
    // it.
    auto key = tab == std::string_view::npos ? std::nullopt : Unescape(line.substr(0, tab));
    auto value = tab == std::string_view::npos ? std::nullopt : Unescape(line.substr(tab + 1));
    if (!key || !value) {
      ++result.dropped;
      continue;
    }
    // A repeated key keeps its last value.
    values[*key] = *value;
  }
  return result;
}

std::string SettingsText(const SettingsValues& values) {
  std::string text(kHeader);
  text += '\n';
  for (auto& [k, v] : values) text += Escape(k) + '\t' + Escape(v) + '\n';
  return text;
}

}  // namespace platform
