/*
 * Turns a string with colour and sprite tags into a flat list of runs. One pass looks for tags
 * while literal text is left pending; a recognised tag first flushes that text in the colour in
 * force, then changes the colour stack or adds a sprite run. Whatever is not recognised simply
 * stays in the pending text, so bad markup is shown and never dropped.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote character from counting as both opening and closing quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::string_view Trim(std::string_view v) {
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  return v;
}

bool ParseColorValue(std::string_view value, Color& out) {
  value = Unquote(Trim(value));
  if (!value.empty() && value.front() == '#') {
    std::string s(value);
    return Color::FromHex(s.c_str(), out);
  }
  return NamedColor(Lower(value), out);
}

}  // namespace

// The match is exact and the table is lower case, so a caller must lower the name first, as
// ParseColorValue does. An unknown name leaves `out` untouched. Note that "green" is half
// intensity; "lime" is the full one.
bool NamedColor(std::string_view name, Color& out) {
  struct Entry {
    const char* name;
    Color c;
  };
  static const Entry table[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},     {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.5f, 0, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"lime", {0, 1, 0, 1}},
  };
  for (auto& e : table)
    if (name == e.name) {
      out = e.c;
      return true;
    }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool rich) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  // Joins text to the previous run when the colour is the same, so "a<color=red></color>b" gives
  // the single run "ab".
  auto addText = [&](std::string_view s) {
    if (s.empty()) return;
    const Color& c = stack.back();
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Text && runs.back().color == c)
      runs.back().text.append(s);
    else
      runs.push_back({TextRun::Kind::Text, std::string(s), c});
  };
  std::size_t i = 0;
  std::size_t literalStart = 0;
  // Emits the pending text up to `end`, split at line breaks, in the colour on top of the stack;
  // it must therefore run before the stack changes. "a\n\nb" gives a, break, break, b, with no
  // empty text runs.
  auto flush = [&](std::size_t end) {
    std::string_view chunk = text.substr(literalStart, end - literalStart);
    std::size_t pos = 0;
    while (pos <= chunk.size()) {
      std::size_t nl = chunk.find('\n', pos);
      if (nl == std::string_view::npos) {
        addText(chunk.substr(pos));
        break;
      }
      addText(chunk.substr(pos, nl - pos));
      runs.push_back({TextRun::Kind::LineBreak, "", stack.back()});
      pos = nl + 1;
    }
  };
  while (i < text.size()) {
    if (!rich || text[i] != '<') {
      ++i;
      continue;
    }
    std::size_t close = text.find('>', i + 1);
    std::size_t nextOpen = text.find('<', i + 1);
    // A '<' with no '>' after it, or with another '<' coming first, is plain text: in "a < b
    // <color=red>" only the second one opens a tag.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;
      continue;
    }
    std::string_view tag = text.substr(i + 1, close - i - 1);
    std::string lower = Lower(tag);
    bool handled = false;
    Color c;
    std::string spriteName;
    if (lower == "/color") {
      // The base colour at the bottom is never popped, so a closing tag without an opening one
      // stays literal.
      handled = stack.size() > 1;
      if (handled) {
        flush(i);
        stack.pop_back();
      }
    } else if (lower.rfind("color=", 0) == 0 && ParseColorValue(tag.substr(6), c)) {
      flush(i);
      // Scaled by the base alpha, not by that of an enclosing tag, so nested colours do not fade
      // further: base alpha 0.5 and tag alpha 1 give 0.5 at any depth.
      c.a *= base.a;
      stack.push_back(c);
      handled = true;
    } else if (lower.rfind("sprite", 0) == 0) {
      // Accepts both "sprite name=X" and "sprite=X". The name is cut from the original tag, not
      // the lowered copy, to keep its case; an empty name leaves the tag as text.
      std::string_view rest = Trim(tag.substr(6));
      std::string restLower = Lower(rest);
      if (restLower.rfind("name=", 0) == 0) spriteName = std::string(Unquote(Trim(rest.substr(5))));
      else if (!rest.empty() && rest.front() == '=') spriteName = std::string(Unquote(Trim(rest.substr(1))));
      if (!spriteName.empty()) {
        flush(i);
        runs.push_back({TextRun::Kind::Sprite, spriteName, stack.back()});
        handled = true;
      }
    }
    if (handled) {
      i = close + 1;
      literalStart = i;
    } else {
      ++i;
    }
  }
  flush(text.size());
  return runs;
}

std::string PlainText(const std::vector<TextRun>& runs) {
  std::string out;
  for (auto& r : runs) {
    if (r.kind == TextRun::Kind::Text) out += r.text;
    else if (r.kind == TextRun::Kind::LineBreak) out += '\n';
  }
  return out;
}

}  // namespace platform
