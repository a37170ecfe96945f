// Where the analytics facade follows the three balances: the save state's currency events and
// balance getters, gathered in one place.
#pragma once

#include <cstdint>

#include "core/currency_type.h"
#include "platform/core/event.h"

namespace Velmora::Analytics {

struct CurrencyFeed {
  // The event raised with the new balance after every change of that currency.
  static platform::Event<std::int32_t>& Changed(CurrencyType type);
  // The balance now.
  static std::int32_t Balance(CurrencyType type);
};

// The enumerator's name: "Gold", "Gem" or "Key01".
const char* CurrencyTypeName(CurrencyType type);

}  // namespace Velmora::Analytics
