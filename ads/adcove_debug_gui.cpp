// The on-screen debug panel: the service's state and a button for every ad operation.
#include <algorithm>

#include <fmt/format.h>

#include "ads/adcove_ads_manager.h"
#include "core/save_data_object.h"
#include "core/table_text.h"
#include "platform/services/ad_network.h"
#include "platform/ui/gui.h"

using platform::Gui;

void AdcoveAdsManager::OnGui() {
  if (showDebugGui) DrawDebugGui();
}

void AdcoveAdsManager::DrawDebugGui() {
  // The matrix and the label style belong to the whole GUI, so both are saved here and put back at
  // the end; otherwise whatever is drawn next would inherit this panel's scale and text size.
  const platform::GuiMatrix previousMatrix = Gui::matrix();
  const std::int32_t previousLabelSize = Gui::styles().label.textSize;

  // A scale of 0.2 is drawn as 0.5, and zero or a negative value can't make the panel vanish or
  // flip.
  const float s = std::max(debugGuiScale, 0.5f);
  Gui::SetMatrix(platform::GuiMatrix::Scale(s, s));
  Gui::styles().label.textSize = debugGuiFontSize;

  const float pad = static_cast<float>(debugGuiPadding);
  // The area is given in units from before scaling. With the defaults, 12 of padding, 520 of width
  // and the fixed 700 of height become 18, 780 and 1050 on screen.
  Gui::BeginArea({pad, pad, static_cast<float>(debugGuiWidth), 700}, Gui::styles().box);
  // This is a copy, so the size and height set on it stay within this panel, as do the changes to
  // the label copy below.
  platform::GuiStyle button = Gui::styles().button;
  button.textSize = debugGuiFontSize;
  button.fixedHeight = static_cast<float>(debugGuiButtonHeight);
  platform::GuiStyle label = Gui::styles().label;
  label.textSize = debugGuiFontSize;

  // "FAILED/NOT READY" also covers an init that was sent and has not been answered yet.
  const char* init = _initSucceeded ? "SUCCESS" : (_initAttempted ? "FAILED/NOT READY" : "NOT STARTED");
  Gui::Label("Adcove plugin: " + platform::AdNetwork::PluginVersion(), label);
  Gui::Label(fmt::format("Platform: {}", PlatformName()), label);
  Gui::Label(std::string("Init: ") + init, label);
  Gui::Label(fmt::format("Rewarded pipeline: {}", RewardedAdsPipelineStateName(_rewardedPipelineState)), label);
  // These figures come from the save, so they cover recorded loads that failed or timed out too.
  Gui::Label(fmt::format("Rewarded load save: n={} ", SaveDataObject::GetRewardedAdLoadSampleCount()) +
                 fmt::format("avg={:.2f}s ", SaveDataObject::GetRewardedAdLoadAverageSeconds()) +
                 fmt::format("min={:.2f}s ", SaveDataObject::GetRewardedAdLoadMinSeconds()) +
                 fmt::format("max={:.2f}s", SaveDataObject::GetRewardedAdLoadMaxSeconds()),
             label);
  Gui::Label("AdUnit(Interstitial): " + InterstitialUnitId(), label);
  Gui::Label("AdUnit(Rewarded): " + RewardedUnitId(), label);
  Gui::Label("AdUnit(Banner): " + BannerUnitId(), label);
  if (_lastInitError && !TableText::Trim(*_lastInitError).empty()) Gui::Label("Last error: " + *_lastInitError, label);

  Gui::Space(8);
  // Calls Initialize directly, outside the pipeline and without its retries. If it succeeds while
  // no pipeline runs, HandleInitSuccess starts one rewarded load.
  if (Gui::Button("Init", button)) Initialize();
  if (Gui::Button("Validate Integration", button)) ValidateIntegration();
  if (Gui::Button("Launch Test Suite", button)) LaunchTestSuite();

  Gui::Space(8);
  Gui::Label("Interstitial", label);
  Gui::BeginRow();
  if (Gui::Button("Load", button)) LoadInterstitial();
  if (Gui::Button("Show", button)) ShowInterstitial();
  Gui::EndRow();

  Gui::Space(6);
  Gui::Label("Rewarded", label);
  Gui::BeginRow();
  if (Gui::Button("Load", button)) LoadRewarded();
  // Shows the loaded ad and leaves the request flow alone, so no caller's reward callback runs.
  if (Gui::Button("Show", button)) ShowRewarded();
  Gui::EndRow();

  Gui::Space(6);
  Gui::Label("Banner", label);
  Gui::BeginRow();
  if (Gui::Button("Load", button)) LoadBanner();
  if (Gui::Button("Show", button)) ShowBanner();
  if (Gui::Button("Hide", button)) HideBanner();
  Gui::EndRow();

  Gui::EndArea();
  Gui::styles().label.textSize = previousLabelSize;
  Gui::SetMatrix(previousMatrix);
}
