// Forwards the save root's three currency events to a shared channel while it is enabled.
#pragma once

#include <cstdint>
#include <memory>

#include "core/currency_changed_event_channel_so.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"

class CurrencyChangedEventRelay : public platform::Component {
  PLATFORM_COMPONENT(CurrencyChangedEventRelay)

 public:
  std::shared_ptr<CurrencyChangedEventChannelSO> currencyChangedChannel;  // may be unset: nothing is forwarded

  void VisitFields(platform::FieldVisitor& v) override { v.Field("currencyChangedChannel", currencyChangedChannel); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGoldChanged(std::int32_t newValue);
  void OnGemChanged(std::int32_t newValue);
  void OnKey01Changed(std::int32_t newValue);
  void Forward(CurrencyType type, std::int32_t newValue);
};
