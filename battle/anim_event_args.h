// Reading the text arguments of clip events: fields separated by "|" (empty fields kept),
// whole numbers in decimal and seconds with a "." decimal point whatever the user's locale.
// A field that is missing or does not read as a number is reported once per call in the log
// and the event does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AnimEventArgs {
 public:
  // `event` names the event in the log lines ("MeleeAttack").
  AnimEventArgs(std::string_view event, std::string_view text);

  // Field i as written, or none (logged) when the text has fewer fields.
  std::optional<std::string> Text(std::size_t i) const;
  // Field i as a whole decimal number, or none (logged) when missing or malformed.
  std::optional<std::int32_t> Int(std::size_t i) const;
  // Field i as seconds ("0.5"), or none (logged) when missing or malformed.
  std::optional<float> Seconds(std::size_t i) const;

  std::size_t size() const { return fields_.size(); }

  // Splits on "|", keeping empty fields: "a||b" gives "a", "", "b".
  static std::vector<std::string> Split(std::string_view text);
  // The whole text as a number, or none: no blanks, signs other than a leading "-", or trailing text.
  static std::optional<std::int32_t> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);

 private:
  void Report(std::size_t i, const char* what) const;

  std::string event_;
  std::string text_;
  std::vector<std::string> fields_;
};
