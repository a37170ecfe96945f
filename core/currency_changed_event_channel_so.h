// A designer-made channel for currency changes: the relay raises it, the shop listens to it.
// Both must reference the same asset for the shop to follow the balances.
#pragma once

#include <cstdint>

#include "core/currency_type.h"
#include "platform/assets/data_asset.h"
#include "platform/core/event.h"

class CurrencyChangedEventChannelSO : public platform::DataAsset {
  PLATFORM_DATA_ASSET(CurrencyChangedEventChannelSO)

 public:
  // Handlers added with OnRaised.Add and taken out with OnRaised.Remove.
  platform::Event<CurrencyType, std::int32_t> OnRaised;

  // Calls the handlers, when there are any, with the currency and its new balance.
  void Raise(CurrencyType type, std::int32_t newValue) { OnRaised.Raise(type, newValue); }
};
