// How the local ad network's screens look: the full-screen panel with its close button and the
// banner strip, laid out in window pixels (origin top-left) and drawn above everything else.
// Internal to the ad network.
#pragma once

#include <string>
#include <vector>

#include "platform/services/ad_units.h"
#include "platform/ui/ui_rect.h"

namespace platform {

// The panel of the screen that is up.
struct AdScreenContent {
  bool shown = false;
  std::string title;
  std::vector<std::string> lines;
};

// Adds the overlay's drawing to the render step (once per process).
void InstallAdOverlay();

UiRect AdPanelRect();
UiRect AdCloseButtonRect();
UiRect AdBannerRect(const BannerConfig& config);

// Read from the network's state (ad_network.cpp).
AdScreenContent AdShownScreenContent();
bool AdBannerVisible(BannerConfig* config);

}  // namespace platform
