// A headless world around the buff manager: a save root on a chosen stage, a buff table of the
// test's own, and the buff panels on a canvas as the battle scene lays them out (three offer
// buttons with their level icons, the take-all button, sixteen collected-buff slots and the
// active-buff popup), each panel animator recording its triggers. An ad service on the local
// network is added on request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/adcove_ads_manager.h"
#include "battle/buff_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/services/ad_network.h"
#include "tests/support/headless_world.h"

namespace bufftest {

// Rows after the header "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum".
std::string Table(const std::vector<std::string>& rows);

class BuffWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The battle's calls at the scene start: the buff manager starts, then the stage
  // controller's Init (the maps, the slots a frame later, the pool).
  void Begin() {
    Step();
    BuffManager::Init();
    Step();
  }
  // Loads the buff table (the shipped one when `csv` is empty) and sets the pool up again.
  void UseTable(const std::string& csv = {});
  static void SetStage(std::int32_t stage);
  // An initialised ad service on the local network, its screens closing after `closeAfter`
  // real seconds (none: they wait for their close button).
  AdcoveAdsManager* MakeAds(std::optional<float> closeAfter = 1.0f);
  void StepSeconds(double seconds);
  int Count(platform::LogLevel level, const std::string& fragment) const { return log->Count(level, fragment); }

  // The offer as the player sees it.
  std::vector<std::int32_t> Offered() const { return buffs->candidateBuffs; }
  std::int32_t Level(std::int32_t n) const { return BuffManager::GetBuffLevel(n); }
  // The triggers set on the offer panel's (or the popup's) animator since the last call, in
  // declaration order; the call clears them.
  std::vector<std::string> OfferTriggers() { return TakeTriggers(buffs->selectBuffShow.get()); }
  std::vector<std::string> PopupTriggers() { return TakeTriggers(buffs->buffIconShow.get()); }
  static std::vector<std::string> TakeTriggers(platform::Animator* a);

  BuffManager* buffs = nullptr;
  platform::Object* canvas = nullptr;

 private:
  std::filesystem::path assets_;
};

}  // namespace bufftest
