/*
 * Turns a product id into its gem count by scanning a fixed table: "orb_620" gives 620, "orb_62"
 * gives 0 and false.
 */
#include "ads/iap_product_ids.h"

bool IapProductIds::TryGetGemAmount(std::string_view productId, std::int32_t& gemAmount) {
  struct Pack {
    std::string_view id;
    std::int32_t gems;
  };
  static constexpr Pack kPacks[] = {{Orb130, 130}, {Orb620, 620}, {Orb5000, 5000}};
  for (const Pack& p : kPacks) {
    if (p.id == productId) {
      gemAmount = p.gems;
      return true;
    }
  }
  gemAmount = 0;
  return false;
}
