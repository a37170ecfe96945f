// The play panel, the tab bar's default: transparent over the battle and the board (the start
// button stays in reach), with its stage-gated items and the button that spends 10 keys on ten
// hero draws.
//
//   menuList      up to three items: item 0 shown from stage 2, item 1 from 8, item 2 from 16
//   gachaBasicUI  the 10-key button: children "Group_Price/Text_Price" (reads "<keys>/10") and
//                 "ImageBlocker" (its image covers the button while keys are short)
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "screens/ui_manager.h"

class GachaCharUIManager;

class PlayUIManager : public platform::Component, public IUIManager {
  PLATFORM_COMPONENT(PlayUIManager)

 public:
  static constexpr std::int32_t GachaKeyCost = 10;  // keys one press of the key button spends
  static constexpr std::int32_t GachaDraws = 10;    // hero draws it buys

  // --- designer data
  platform::Handle<platform::Object> uiPanel;                // the panel's root
  std::vector<platform::Handle<platform::Object>> menuList;  // the stage-gated items
  platform::Handle<GachaCharUIManager> gachaUI;              // the hero reveal board the button opens
  platform::Handle<platform::Object> gachaBasicUI;           // the 10-key gacha button

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  void OnUIEnabled() override;
  void OnUIDisabled() override;

  // The key button shows the balance and works only with 10 keys or more.
  void RefreshCharButton();
  // The key button: with 10 keys or more, spends 10 on ten hero draws and their reveal.
  void ButtonPushCharacterGacha();
  // Shows each item from its stage on.
  void RefreshMenuListByStage();
};
