// The buffs collected during one stage, by buff number. The board and the link input read
// them; the collected map is made once per scene and afterwards only cleared, so readers may
// keep it and see every pick-up at once.
//
// For now only the collected map and its queries are real: nothing offers buffs yet, so every
// buff reads as not collected unless something writes the map.
#pragma once

#include <cstdint>
#include <memory>

#include "core/ordered_map.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class BuffManager : public platform::Component {
  PLATFORM_COMPONENT(BuffManager)

 public:
  // Buff number -> collected level (1 upward), in the order first taken.
  using BuffMap = OrderedMap<std::int32_t, std::int32_t>;

  static platform::Handle<BuffManager> bf;  // the scene's one instance

  std::shared_ptr<BuffMap> collectedBuffs;
  OrderedMap<std::int32_t, std::int32_t> singleWaveBuff;  // 13012 -> the wave it was taken in

  // --- queries (0 when not collected or when there is no buff manager)
  static std::int32_t GetBuffLevel(std::int32_t n);
  static float GetBuffEffectNum(std::int32_t n);
  // The wave-bound attack bonus: its truncated effect while in the wave it was taken in.
  static std::int32_t GetSingleWaveBuffEffect(std::int32_t waveNow);
  // The live map of its own when the scene has no buff manager.
  static std::shared_ptr<BuffMap> GetCollectedBuffs();

  // --- the stage controller's calls
  // Makes the collected map the first time; later calls leave it (and its readers) in place.
  static void Init();
  static void SetBuffClear();  // game over: everything collected reads 0 from now on
  static void ResetBuffs();    // stage reset
  static void GetReady();         // the stage's buff pool
  static void BuffSelectStart();  // a new wave: the offer opens
  static void HideSelectionUI();
  static void ShowCollectedBuffs(bool show);
  // A collected buff one level up (the revive once used).
  static void SetBuffUsed(std::int32_t n);

  // --- pop-ups (nothing to show yet)
  static void ShowActiveBuffUI(std::int32_t n);
  static void PopBuffIcon(std::int32_t n);

  static void ResetStatics();

 protected:
  void OnCreate() override;
};
