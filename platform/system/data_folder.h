// The app's persistent data folder (save file, settings, analytics store, performance logs).
// Chosen in this order: DataFolder::Set (the --data-dir flag), $LINKBATTLE_DATA_DIR,
// $XDG_DATA_HOME/linkbattle, ~/.local/share/linkbattle. Created when first asked for.
#pragma once

#include <filesystem>

namespace platform {

class DataFolder {
 public:
  // The folder; resolved and created on first use.
  static std::filesystem::path Path();
  // Uses `folder` from now on (created if missing). An empty path goes back to the default.
  static void Set(std::filesystem::path folder);
  // Forgets the choice so the next Path() resolves again (a reset point for tests).
  static void Reset();
  // The default the environment gives, without creating anything.
  static std::filesystem::path DefaultPath();
};

}  // namespace platform
