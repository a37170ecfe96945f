#include "platform/system/settings.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/data_folder.h"

namespace platform {

namespace {

constexpr std::string_view kHeader = "linkbattle-settings 1";

struct State {
  std::mutex mutex;
  bool loaded = false;
  std::filesystem::path file;
  std::map<std::string, std::string, std::less<>> values;
};

State& S() {
  static State* s = new State();
  return *s;
}

// One line per entry: key TAB value, with backslash escapes for the bytes that would break it.
std::string Escape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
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

void LoadLocked(State& s) {
  s.file = DataFolder::Path() / "settings.txt";
  s.loaded = true;
  s.values.clear();
  std::string bytes;
  FileResult r = Files::Read(s.file, bytes);
  if (r == FileResult::NotFound) return;
  if (r != FileResult::Ok) {
    Log::Error("Settings file {} couldn't be read ({}); starting with no settings", s.file.string(), FileResultName(r));
    return;
  }
  std::string_view text = bytes;
  size_t eol = text.find('\n');
  if (eol == std::string_view::npos || text.substr(0, eol) != kHeader) {
    Log::Warning("Settings file {} is damaged; the settings were reset", s.file.string());
    return;
  }
  text.remove_prefix(eol + 1);
  int dropped = 0;
  while (!text.empty()) {
    eol = text.find('\n');
    if (eol == std::string_view::npos) {
      ++dropped;  // cut short: the last entry never got its end of line
      break;
    }
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    size_t tab = line.find('\t');
    auto key = tab == std::string_view::npos ? std::nullopt : Unescape(line.substr(0, tab));
    auto value = tab == std::string_view::npos ? std::nullopt : Unescape(line.substr(tab + 1));
    if (!key || !value) {
      ++dropped;
      continue;
    }
    s.values[*key] = *value;
  }
  if (dropped > 0)
    Log::Warning("Settings file {} is damaged; kept {} entries and dropped {} unreadable ones", s.file.string(),
                 s.values.size(), dropped);
}

State& Ready() {
  State& s = S();
  if (!s.loaded || s.file != DataFolder::Path() / "settings.txt") LoadLocked(s);
  return s;
}

}  // namespace

std::string Settings::Get(std::string_view key) {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  auto it = s.values.find(key);
  return it == s.values.end() ? std::string() : it->second;
}

bool Settings::Has(std::string_view key) {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  return s.values.find(key) != s.values.end();
}

void Settings::Set(std::string_view key, std::string_view value) {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  s.values[std::string(key)] = std::string(value);
}

FileResult Settings::Save() {
  std::lock_guard lock(S().mutex);
  State& s = Ready();
  std::string text(kHeader);
  text += '\n';
  for (auto& [k, v] : s.values) text += Escape(k) + '\t' + Escape(v) + '\n';
  FileResult r = Files::ReplaceAtomically(s.file, text);
  if (r != FileResult::Ok) Log::Error("Settings couldn't be saved to {} ({})", s.file.string(), FileResultName(r));
  return r;
}

void Settings::Reset() {
  std::lock_guard lock(S().mutex);
  S().loaded = false;
  S().values.clear();
}

std::filesystem::path Settings::FilePath() { return DataFolder::Path() / "settings.txt"; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Settings::Reset);
