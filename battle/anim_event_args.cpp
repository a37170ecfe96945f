/*
 * Turns the text of a clip event into typed fields. The constructor splits the text once and keeps
 * copies, so the views passed in need not outlive it. The accessors then read one field per call
 * and answer none, with a logged warning, when it is missing or malformed.
 */
#include "battle/anim_event_args.h"

#include <charconv>
#include <cmath>

#include "platform/core/log.h"

AnimEventArgs::AnimEventArgs(std::string_view event, std::string_view text)
    : event_(event), text_(text), fields_(Split(text)) {}

std::vector<std::string> AnimEventArgs::Split(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      // What follows the last bar is a field too, so an empty text gives one empty field and "a|"
      // gives two.
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

std::optional<std::int32_t> AnimEventArgs::ParseInt(std::string_view text) {
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Stopping short of the end rejects "12a", and a value beyond 32 bits comes back as an error in
  // ec.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// from_chars never looks at the locale, so "0.5" reads the same under a comma locale.
std::optional<float> AnimEventArgs::ParseFloat(std::string_view text) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  // Fixed format leaves the "e3" of "1e3" unread, which fails the end test; from_chars does accept
  // "inf" and "nan", hence the finite test.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

void AnimEventArgs::Report(std::size_t i, const char* what) const {
  // Fields count from 0 in code and from 1 in the log.
  platform::Log::Warning("CharAnimEvent.{}: field {} of \"{}\" {}; the event is skipped", event_, i + 1, text_, what);
}

std::optional<std::string> AnimEventArgs::Text(std::size_t i) const {
  if (i >= fields_.size()) {
    Report(i, "is missing");
    return std::nullopt;
  }
  return fields_[i];
}

std::optional<std::int32_t> AnimEventArgs::Int(std::size_t i) const {
  if (i >= fields_.size()) {
    Report(i, "is missing");
    return std::nullopt;
  }
  auto v = ParseInt(fields_[i]);
  if (!v) Report(i, "is not a whole number");
  return v;
}

std::optional<float> AnimEventArgs::Seconds(std::size_t i) const {
  if (i >= fields_.size()) {
    Report(i, "is missing");
    return std::nullopt;
  }
  auto v = ParseFloat(fields_[i]);
  if (!v) Report(i, "is not a number of seconds");
  return v;
}
