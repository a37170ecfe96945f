// The buffs the player collects during one stage. Each new wave after the first offers three
// buffs drawn by weight from the stage's pool; the player takes one, or all three after a
// rewarded ad. The board, the link input and the fight read the collected levels and their
// effect values through the static lookups; everything collected is dropped at the stage end.
//
// The collected map is made once per scene and afterwards only cleared, so readers may keep it
// and see every pick-up at once. Every lookup reads 0 when nothing is collected or the scene
// has no buff manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ordered_map.h"
#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class AdcoveAdsManager;
namespace platform {
class Animator;
class Button;
class Image;
class Object;
}  // namespace platform

class BuffManager : public platform::Component {
  PLATFORM_COMPONENT(BuffManager)

 public:
  // Buff number -> collected level (1 upward), in the order first taken.
  using BuffMap = OrderedMap<std::int32_t, std::int32_t>;
  // Buff number -> offer weight, in pool order.
  using BuffWeights = std::vector<std::pair<std::int32_t, std::int32_t>>;

  static constexpr float AllBuffOfferChancePerWave = 1.0f;  ///< chance per offer that take-all shows
  static constexpr int kOfferSize = 3;                      ///< buttons on the offer panel

  static platform::Handle<BuffManager> bf;  // the scene's one instance

  // --- Designer-set fields
  std::vector<std::int32_t> candidateBuffs;         ///< the offer; holds what the last draw drew
  platform::Handle<AdcoveAdsManager> adcoveAdsManager;  ///< filled from the kept instance when empty
  platform::Handle<platform::Object> selectBuffUI;      ///< offer panel: "ButtonBuff01" to "ButtonBuff03"
  platform::Handle<platform::Animator> selectBuffShow;  ///< "show", "idle", "1", "2", "3", "all"
  platform::Handle<platform::Button> buttonGetAllBuff;  ///< take-all; children "Text" and "Image"
  platform::Handle<platform::Object> collectedBuffUI;   ///< slots: images named "Imgae_Buff..."
  platform::Handle<platform::Animator> buffIconShow;    ///< popup "ImageIcon", "ImagePopIcon"; "show", "pop"

  // --- Run-time state
  std::shared_ptr<BuffMap> collectedBuffs;
  OrderedMap<std::int32_t, std::int32_t> singleWaveBuff;  // 13012 -> the wave it was taken in
  std::vector<std::int32_t> buffSets;                     // the stage's pool, in table order
  bool isSelecting = false;  // the current offer was taken from; further takes are refused
  std::int32_t _allBuffOfferStage = -1;  // the stage number the take-all state belongs to
  bool _allBuffOfferConsumedThisStage = false;
  std::vector<std::shared_ptr<platform::Sprite>> buffSprites;  // index = number - 13001
  std::vector<platform::Handle<platform::Image>> _collectedBuffSlotImages;
  platform::Vec2 midlePos{};  // "ButtonBuff02"/"LvIcon02" anchored position at start

  // --- Lookups (0 when not collected or when there is no buff manager)
  static std::int32_t GetBuffLevel(std::int32_t n);
  static float GetBuffEffectNum(std::int32_t n);
  // The wave-bound attack bonus: its truncated effect while in the wave it was taken in.
  static std::int32_t GetSingleWaveBuffEffect(std::int32_t waveNow);
  // The live map (a map of its own when the scene has no buff manager).
  static std::shared_ptr<BuffMap> GetCollectedBuffs();
  // A collected buff one level up (the revive once used).
  static void SetBuffUsed(std::int32_t n);

  // --- Popups and panels
  static void ShowActiveBuffUI(std::int32_t n);  // "ImageIcon" shows the icon; "show"
  static void PopBuffIcon(std::int32_t n);       // "ImagePopIcon" shows the icon; "pop"
  static void ShowCollectedBuffs(bool show);
  // The icon of a buff number, or none for a number outside the table.
  std::shared_ptr<platform::Sprite> IconOf(std::int32_t n) const;

  // --- The stage controller's calls
  static void Init();             // once per scene: empty maps, slots, the pool
  static void GetReady();         // the stage's pool
  static void BuffSelectStart();  // a new wave: the offer opens
  static void ResetBuffs();       // stage reset
  static void SetBuffClear();     // game over: everything collected reads 0 from now on
  static void HideSelectionUI();  // the offer panel back to idle, the slots hidden

  // --- The offer (buff_offer.cpp)
  // Weights of what may be offered now: pool order, held levels, exclusions.
  BuffWeights GetSelectableBuffs() const;
  // Up to three draws by weight with the engine random; each draw takes out the drawn buff and
  // the buffs it excludes before the next.
  static std::vector<std::int32_t> GetThreeBuffs(BuffWeights weights);

  // --- Buttons and the rewarded-ad callback
  void SelectBuff(std::int32_t n);  // offer button n = 1, 2, 3
  void RequestGrantAllBuffsViaRewardedAd();
  void ApplyAllThreeBuffsAfterReward();
  // Whether the current offer is on screen and nothing was taken from it.
  bool offerOpen() const { return offerOpen_ && !isSelecting; }

  static void ResetStatics();
  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  AdcoveAdsManager* Ads();
  void GrantBuffEffects(std::int32_t n);
  void OpenOffer();
  void SetAllBuffOfferVisible();
  void PreloadRewardedForBuffOffer();
  void OnAllBuffsRewardEarned(std::uint32_t offer);

  // The panels (buff_offer_ui.cpp).
  void SetCandidateBuff(int i);
  void SetSelectedBuff();
  void SetAllBuffButtonVisible(bool visible);
  void TriggerOffer(const std::string& trigger);
  platform::Routine RefreshSlotsNextFrame();

  bool offerOpen_ = false;       // an offer is on screen (until the reset hides it)
  std::uint32_t offerSerial_ = 0;  // counts the offers, so an ad answer finds its own
};
