// The executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  bool headless = false;    // run the frame loop without a window
  int frames = -1;          // stop after this many frames (-1: run until quit)
  std::string dataDir;      // overrides the data folder
  std::string screenshot;   // write the window to this PNG after the last frame
  std::string scene;        // the first scene (the game's own when empty)
  int windowWidth = 0;      // the window's size in pixels (0: the portrait default)
  int windowHeight = 0;
  std::vector<std::string> ntpServers;  // replaces the time servers
  bool help = false;
};

// Parses argv; on a bad flag returns nullopt and sets `error`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();
