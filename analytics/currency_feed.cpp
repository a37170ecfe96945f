#include "analytics/currency_feed.h"

#include "core/save_data_object.h"

namespace Velmora::Analytics {

namespace {

// TODO(profile): the save state's GoldChanged, GemChanged and Key01Changed replace these.
platform::Event<std::int32_t> g_goldChanged;
platform::Event<std::int32_t> g_gemChanged;
platform::Event<std::int32_t> g_key01Changed;

}  // namespace

platform::Event<std::int32_t>& CurrencyFeed::Changed(CurrencyType type) {
  switch (type) {
    case CurrencyType::Gem: return g_gemChanged;
    case CurrencyType::Key01: return g_key01Changed;
    case CurrencyType::Gold: break;
  }
  return g_goldChanged;
}

std::int32_t CurrencyFeed::Balance(CurrencyType type) {
  const auto& data = SaveDataObject::data;
  if (!data) return 0;
  switch (type) {
    case CurrencyType::Gem: return data->gem;
    case CurrencyType::Key01: return data->key01;
    case CurrencyType::Gold: break;
  }
  return data->gold;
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
