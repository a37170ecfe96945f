// What the window reports reaches the engine: closing quits, minimising pauses, restoring
// resumes, focus follows; one-shot sounds are counted headless.
#include <cstdlib>

#include "platform/audio/audio_output.h"
#include "platform/audio/sdl_mixer_sink.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/render/window_event.h"
#include "platform/ui/canvas.h"
#include "platform/input/screen.h"
#include "tests/render/render_fixture.h"

using namespace platform;
using K = WindowEvent::Kind;

namespace {

// Keeps the callbacks as words in arrival order, so one vector comparison checks their order,
// their number and their direction.
struct AppEvents : Component {
  std::vector<std::string> seen;
  void OnPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

}  // namespace

TEST_F(RenderWorld, WindowEventsBecomeAppEvents) {
  auto* app = Object::Create("App")->AddComponent<AppEvents>();
  Step();
  // Five events go in and four entries come out: the second Minimized arrives when the app is
  // already paused and adds nothing.
  for (K k : {K::Minimized, K::Minimized, K::Restored, K::FocusLost, K::FocusGained}) ApplyWindowEvent({k, {}});
  EXPECT_EQ(app->seen, (std::vector<std::string>{"pause", "resume", "blur", "focus"})) << "repeats are not told twice";
  EXPECT_FALSE(engine().paused());
  EXPECT_FALSE(engine().quitRequested());
  ApplyWindowEvent({K::Resized, {600, 1000}});
  EXPECT_EQ(Screen::size(), (Vec2{600, 1000}));
  // The flag was checked false just above, so it is this event that raises it.
  ApplyWindowEvent({K::CloseRequested, {}});
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(RenderWorld, TheMouseIsFingerZeroAndTheUiKnowsWhenItIsOverIt) {
  ApplyWindowEvent({K::Resized, {540, 960}});
  Object* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* rt = CreateUiObject("Button", canvas)->GetComponent<RectTransform>();
  // Anchors and pivot at (0, 1) both mean the top-left corner, so a zero anchored position puts
  // the button's corner in the window's corner.
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta({200, 200});  // the top-left 100 x 100 window pixels
  rt->SetAnchoredPosition({0, 0});
  rt->object()->AddComponent<Image>();
  Step();

  // Window y runs down from the top, so 900 in a 960 high window becomes screen y 960 - 900 = 60.
  // The touch is read after a Step, once the frame has taken the event in.
  ApplyWindowEvent({K::MouseDown, {300, 900}});  // near the bottom of the window
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).fingerId, 0);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::touch(0).position, (Vec2{300, 60})) << "screen points run up from the bottom";
  EXPECT_FALSE(UiInput::IsPointerOverUi(0));

  // No release was sent, so finger 0 is still held and reports Moved. The point (50, 50) lies
  // inside the button's 100 x 100 pixels.
  ApplyWindowEvent({K::MouseMove, {50, 50}});
  Step();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
  EXPECT_TRUE(UiInput::IsPointerOverUi(0)) << "over the button";
  EXPECT_TRUE(UiInput::IsOverUi(Input::touch(0).position));

  ApplyWindowEvent({K::FocusLost, {}});
  Step();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Cancelled) << "a held drag ends when the window loses focus";
  EXPECT_FALSE(UiInput::IsPointerDown(0));
}

namespace {

// Stands in for the sound device and reports success for each call, keeping the volume as it
// arrives after AudioOutput has handled it.
struct RecordingSink : AudioSink {
  std::vector<std::pair<std::string, float>> plays;
  bool Preload(const std::string&) override { return true; }
  bool PlayOnce(const std::string& file, float volume) override {
    plays.emplace_back(file, volume);
    return true;
  }
};

}  // namespace

TEST_F(RenderWorld, OneShotsAreCountedAndReachTheSink) {
  AudioOutput::PlayOnce("/sounds/hit01.wav", 0.5f);
  EXPECT_EQ(AudioOutput::playCount(), 1) << "counted without a sink";
  auto sink = std::make_unique<RecordingSink>();
  // SetSink takes ownership, so the raw pointer is kept first to read the recorded plays
  // afterwards.
  auto* raw = sink.get();
  AudioOutput::SetSink(std::move(sink));
  AudioOutput::PlayOnce("/sounds/hit02.wav", 3.0f);
  EXPECT_EQ(AudioOutput::playCount(), 2);
  EXPECT_EQ(AudioOutput::lastPlayed(), "/sounds/hit02.wav");
  // The count is 2 but the sink holds one play: the sound from before it was installed is not
  // replayed.
  ASSERT_EQ(raw->plays.size(), 1u);
  EXPECT_EQ(raw->plays[0].second, 1.0f) << "volume clamped";
}

TEST_F(RenderWorld, NoSoundDeviceIsSilentAndNoError) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    // The inner scope destroys the sink before the variable is restored. EXPECT rather than ASSERT
    // lets the restore run even when a check fails.
    SdlMixerSink sink;
    EXPECT_FALSE(sink.open());
    EXPECT_FALSE(sink.PlayOnce("/sounds/hit01.wav", 1));
  }
  // A variable that was absent is removed again, since an empty value is not the same as none.
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  for (auto& line : log->Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}
