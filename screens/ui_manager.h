// The panels the tab bar switches (shop, characters, play, skills). Only the tab bar calls these;
// a panel finds nothing else open or closed for it.
#pragma once

class IUIManager {
 public:
  virtual ~IUIManager() = default;
  // Refresh the panel's contents from the save state and show its root.
  virtual void OnUIEnabled() = 0;
  // Hide the panel, closing its popups first. May come to a panel that was never shown.
  virtual void OnUIDisabled() = 0;
};
