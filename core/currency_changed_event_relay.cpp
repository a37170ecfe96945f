/*
 * Passes gold, gem and key changes from the save data on to one shared channel, tagging each with
 * its currency type. It is subscribed only between enable and disable, and a change missed while
 * disabled is not sent later.
 */
#include "core/currency_changed_event_relay.h"

#include "core/save_data_object.h"
#include "platform/core/fields.h"

PLATFORM_REGISTER_COMPONENT(CurrencyChangedEventRelay)

void CurrencyChangedEventRelay::OnEnable() {
  SaveDataObject::GoldChanged.Add({this, &CurrencyChangedEventRelay::OnGoldChanged});
  SaveDataObject::GemChanged.Add({this, &CurrencyChangedEventRelay::OnGemChanged});
  SaveDataObject::Key01Changed.Add({this, &CurrencyChangedEventRelay::OnKey01Changed});
}

// Each Remove names the same object and method as its Add. A handler left behind would still point
// at this component after its destruction.
void CurrencyChangedEventRelay::OnDisable() {
  SaveDataObject::GoldChanged.Remove({this, &CurrencyChangedEventRelay::OnGoldChanged});
  SaveDataObject::GemChanged.Remove({this, &CurrencyChangedEventRelay::OnGemChanged});
  SaveDataObject::Key01Changed.Remove({this, &CurrencyChangedEventRelay::OnKey01Changed});
}

void CurrencyChangedEventRelay::OnGoldChanged(std::int32_t newValue) { Forward(CurrencyType::Gold, newValue); }
void CurrencyChangedEventRelay::OnGemChanged(std::int32_t newValue) { Forward(CurrencyType::Gem, newValue); }
void CurrencyChangedEventRelay::OnKey01Changed(std::int32_t newValue) { Forward(CurrencyType::Key01, newValue); }

void CurrencyChangedEventRelay::Forward(CurrencyType type, std::int32_t newValue) {
  if (currencyChangedChannel) currencyChangedChannel->Raise(type, newValue);
}
