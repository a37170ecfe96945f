// The store product ids of the three gem packs and the gems each stands for.
#pragma once

#include <cstdint>
#include <string_view>

class IapProductIds {
 public:
  static constexpr const char* Orb130 = "orb_130";
  static constexpr const char* Orb620 = "orb_620";
  static constexpr const char* Orb5000 = "orb_5000";

  // True with the gems of one of the three ids (exact, case-sensitive); false with 0 otherwise.
  static bool TryGetGemAmount(std::string_view productId, std::int32_t& gemAmount);
};
