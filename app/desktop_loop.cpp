/*
 * Runs the game in a window from opening to teardown. The renderer and audio output are attached
 * before the first scene loads, and each pass then applies window events before it quits, waits or
 * runs a frame. Once the window is open, a failed scene load and a finished run share the same
 * teardown.
 */
#include "app/desktop_loop.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/sdl_mixer_sink.h"
#include "platform/core/clock_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "platform/render/window_event.h"

namespace {

// While minimised (paused) no frames run; the loop only waits for the window to come back.
constexpr int kPausedWaitMs = 50;

}  // namespace

extern "C" int LinkBattleRunDesktop(const AppOptions* optionsIn, const std::function<bool()>* loadFirstSceneIn) {
  const AppOptions& options = *optionsIn;
  const std::function<bool()>& loadFirstScene = *loadFirstSceneIn;
  std::string error;
  platform::WindowOptions windowOptions;
  if (options.windowWidth > 0) {
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
  }
  auto window = platform::SdlWindow::Open(windowOptions, error);
  if (!window) {
    std::fprintf(stderr,
                 "linkbattle: %s\n"
                 "linkbattle: no display to open a window on; run 'linkbattle --headless' to play without one.\n",
                 error.c_str());
    SDL_Quit();
    return 1;
  }
  platform::AudioOutput::SetSink(std::make_unique<platform::SdlMixerSink>());

  auto& engine = platform::Engine::Get();
  platform::Engine::Reset(std::make_unique<platform::SteadyClock>());
  // Follows the reset, so the fresh engine knows the window size before the first scene loads.
  platform::ApplyWindowEvent({platform::WindowEvent::Kind::Resized, window->screenSize()});
  platform::RenderSystem::Install();
  platform::RenderSystem::SetBackend(window.get());

  int code = 0;
  if (loadFirstScene()) {
    int frame = 0;
    while (options.frames < 0 || frame < options.frames) {
      for (const auto& e : window->PollEvents(engine.paused() ? kPausedWaitMs : 0)) platform::ApplyWindowEvent(e);
      if (engine.quitRequested()) break;
      // Paused passes leave the count alone, so a frame limit counts only frames that ran.
      if (engine.paused()) continue;
      window->SetVSync(engine.vSyncCount() > 0);
      // Asked for ahead of the last frame: with a limit of 3, when frame is 2. Without a limit
      // (-1) this never matches.
      if (frame + 1 == options.frames && !options.screenshot.empty()) window->RequestScreenshot(options.screenshot);
      engine.Frame();
      ++frame;
    }
    // Quitting before the last frame also ends here with code 1.
    if (!options.screenshot.empty() && !(window->screenshotTaken() && window->screenshotOk())) {
      platform::Log::Error("[Render] no screenshot was written to {}", options.screenshot);
      code = 1;
    }
  } else {
    code = 1;
  }

  engine.RequestQuit();
  engine.Quit();
  // The backend is a raw pointer to the window, so it is cleared before the window goes; SDL shuts
  // down last.
  platform::RenderSystem::SetBackend(nullptr);
  platform::AudioOutput::SetSink(nullptr);
  window.reset();
  SDL_Quit();
  return code;
}
