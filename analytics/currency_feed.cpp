/*
 * Maps a currency to the save state's change event, its balance getter and its printed name; in
 * all three lookups a value outside the enumerators counts as gold.
 */
#include "analytics/currency_feed.h"

#include "core/save_data_object.h"

namespace Velmora::Analytics {

platform::Event<std::int32_t>& CurrencyFeed::Changed(CurrencyType type) {
  switch (type) {
    case CurrencyType::Gem: return SaveDataObject::GemChanged;
    case CurrencyType::Key01: return SaveDataObject::Key01Changed;
    // Gold leaves the switch for the shared return below. Having no default label lets a compiler
    // warn when a new enumerator has no case.
    case CurrencyType::Gold: break;
  }
  return SaveDataObject::GoldChanged;
}

std::int32_t CurrencyFeed::Balance(CurrencyType type) {
  switch (type) {
    case CurrencyType::Gem: return SaveDataObject::GetGemAmount();
    case CurrencyType::Key01: return SaveDataObject::GetKey01();
    case CurrencyType::Gold: break;
  }
  return SaveDataObject::GetGoldAmount();
}

const char* CurrencyTypeName(CurrencyType type) {
  switch (type) {
    case CurrencyType::Gold: return "Gold";
    case CurrencyType::Gem: return "Gem";
    case CurrencyType::Key01: return "Key01";
  }
  return "Gold";
}

}  // namespace Velmora::Analytics
