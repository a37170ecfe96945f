/*
 * Turns a reward text into a kind and an amount, refusing it whole if either part is wrong.
 */
#include "core/quest_reward_spec.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string_view Trim(std::string_view s) {
  // isspace is undefined for a negative char, hence the cast.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<QuestRewardSpec> TryParseRewardSpec(std::string_view text) {
  const std::size_t bar = text.find('|');
  // A second bar refuses the text, so "gold|5|1" gives nothing.
  if (bar == std::string_view::npos || text.find('|', bar + 1) != std::string_view::npos) return std::nullopt;
  QuestRewardSpec spec;
  spec.kind = std::string(Trim(text.substr(0, bar)));
  std::transform(spec.kind.begin(), spec.kind.end(), spec.kind.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (spec.kind != "gold" && spec.kind != "gem" && spec.kind != "key01") return std::nullopt;
  std::string_view amountText = Trim(text.substr(bar + 1));
  // A sign is part of a whole number as the designers' tools write it.
  if (!amountText.empty() && amountText.front() == '+') amountText.remove_prefix(1);
  const auto [end, ec] = std::from_chars(amountText.data(), amountText.data() + amountText.size(), spec.amount);
  // from_chars reports empty text and overflow through ec but stops quietly at a character it
  // can't use, so "10x" is caught by end falling short. "+-5" gets past the sign step as -5 and
  // fails the test for above 0.
  if (ec != std::errc{} || end != amountText.data() + amountText.size() || spec.amount <= 0) return std::nullopt;
  return spec;
}
