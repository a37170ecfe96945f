/*
 * Feeds raw finger and mouse events and checks the touch lists a game would read frame by frame.
 * Events go in through InputFeed, Step runs a frame, and Input::touches() is read straight
 * afterwards, so one list stands for one frame. The expected lists are compared whole, which makes
 * an extra touch, a missing one or a wrong delta fail alike. Mouse input passes through the same
 * lists as finger 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace platform {
// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the namespace
// of Touch.
void PrintTo(const Touch& t, std::ostream* os) {
  // The phase's number is the index here, so the order must stay that of the TouchPhase values.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
  *os << "{" << t.fingerId << " " << names[static_cast<int>(t.phase)] << " (" << t.position.x << "," << t.position.y
      << ") d(" << t.delta.x << "," << t.delta.y << ")}";
}
}  // namespace platform

namespace {

using Touches = std::vector<Touch>;

class TouchInput : public testsupport::HeadlessWorld {
 protected:
  // Feeds each frame's events, runs the frame, and records what the game saw.
  std::vector<Touches> Run(const std::vector<std::function<void()>>& frames) {
    std::vector<Touches> seen;
    for (auto& feed : frames) {
      // A null entry stands for a frame without events; the frame still runs and its touches are
      // recorded.
      if (feed) feed();
      Step();
      seen.push_back(Input::touches());
    }
    return seen;
  }
  // The delta defaults to zero, which suits a touch that has not moved since the frame before.
  static Touch T(int id, TouchPhase phase, Vec2 p, Vec2 d = {}) { return {id, phase, p, d}; }
};

using P = TouchPhase;

TEST_F(TouchInput, AFingerBeginsMovesRestsAndEndsFrameByFrame) {
  auto seen = Run({
      [] { InputFeed::FingerDown(0, {100, 200}); },
      nullptr,
      [] {
        // Two moves in one frame become one Moved touch with the last position. Its delta counts
        // from the previous frame: (120, 180) - (100, 200) = (20, -20).
        InputFeed::FingerMoved(0, {110, 190});
        InputFeed::FingerMoved(0, {120, 180});
      },
      [] { InputFeed::FingerUp(0, {125, 180}); },
      nullptr,
  });
  // The lift carries a delta of its own, 125 - 120 = 5, and the touch stays listed for that one
  // frame before the list is empty.
  EXPECT_EQ(seen, (std::vector<Touches>{
                      {T(0, P::Began, {100, 200})},
                      {T(0, P::Stationary, {100, 200})},
                      {T(0, P::Moved, {120, 180}, {20, -20})},
                      {T(0, P::Ended, {125, 180}, {5, 0})},
                      {},
                  }));
}

TEST_F(TouchInput, NoPhaseIsLostWhenEventsOutrunFrames) {
  struct Case {
    std::string name;
    std::function<void()> feed;
    // The length of this list also sets how many frames the case runs. The closing empty list
    // proves that the touch is gone.
    std::vector<Touches> expected;
  };
  const std::vector<Case> cases = {
      {"tap inside one frame",
       [] {
         InputFeed::FingerDown(0, {5, 5});
         InputFeed::FingerUp(0, {5, 5});
       },
       {{T(0, P::Began, {5, 5})}, {T(0, P::Ended, {5, 5})}, {}}},
      {"two taps inside one frame",
       [] {
         // Four events arrive at once but are handed out one phase per frame, so the second Began
         // waits until the first Ended has been seen.
         InputFeed::FingerDown(0, {5, 5});
         InputFeed::FingerUp(0, {5, 5});
         InputFeed::FingerDown(0, {9, 9});
         InputFeed::FingerUp(0, {9, 9});
       },
       {{T(0, P::Began, {5, 5})}, {T(0, P::Ended, {5, 5})}, {T(0, P::Began, {9, 9})}, {T(0, P::Ended, {9, 9})}, {}}},
      {"cancelled by the system",
       [] {
         InputFeed::FingerDown(3, {1, 2});
         // A move in the same frame as the press is folded into Began, which reports {4, 2} with
         // no delta. The cancel has no position of its own and repeats the last one.
         InputFeed::FingerMoved(3, {4, 2});
         InputFeed::FingerCancelled(3);
       },
       {{T(3, P::Began, {4, 2})}, {T(3, P::Cancelled, {4, 2})}, {}}},
      {"moves and lifts of a finger that is not down",
       [] {
         InputFeed::FingerMoved(1, {1, 1});
         InputFeed::FingerUp(1, {1, 1});
       },
       {{}, {}}},
  };
  for (const auto& c : cases) {
    // Clears the touches of the previous case, so that cases do not depend on their order.
    Input::Reset();
    // The functions start out empty and Run skips them, so the events all arrive in the first
    // frame and the later frames show what was held back.
    std::vector<std::function<void()>> frames(c.expected.size());
    frames[0] = c.feed;
    EXPECT_EQ(Run(frames), c.expected) << c.name;
  }
}

TEST_F(TouchInput, SeveralFingersComeInFingerIdOrder) {
  auto seen = Run({
      [] {
        // Finger 2 goes down first, yet the list is sorted by id and not by arrival.
        InputFeed::FingerDown(2, {20, 20});
        InputFeed::FingerDown(0, {0, 0});
      },
      [] {
        // The lifted finger 0 is still listed as Ended in the frame that brings finger 1.
        InputFeed::FingerDown(1, {10, 10});
        InputFeed::FingerUp(0, {0, 0});
      },
      nullptr,
  });
  EXPECT_EQ(seen, (std::vector<Touches>{
                      {T(0, P::Began, {0, 0}), T(2, P::Began, {20, 20})},
                      {T(0, P::Ended, {0, 0}), T(1, P::Began, {10, 10}), T(2, P::Stationary, {20, 20})},
                      {T(1, P::Stationary, {10, 10}), T(2, P::Stationary, {20, 20})},
                  }));
  EXPECT_EQ(Input::touchCount(), 2);
  // The argument is a place in the list, not a finger id: with fingers 1 and 2 left, place 1 holds
  // finger 2. A place outside the list, on either side, gives a touch with id -1.
  EXPECT_EQ(Input::touch(1).fingerId, 2);
  EXPECT_EQ(Input::touch(2).fingerId, -1);
  EXPECT_EQ(Input::touch(-1).fingerId, -1);
}

TEST_F(TouchInput, TheMouseIsFingerZeroWhileItsButtonIsHeld) {
  std::vector<bool> pressed;
  std::vector<Vec2> pointer;
  std::vector<std::function<void()>> frames = {
      [] { InputFeed::MouseMoved({50, 60}); },  // hovering: no touch
      [] { InputFeed::MouseButton(true, {50, 60}); },
      [] { InputFeed::MouseMoved({70, 60}); },
      [] { InputFeed::MouseButton(true, {70, 60}); },  // still held: nothing new
      [] { InputFeed::MouseButton(false, {80, 65}); },
      [] { InputFeed::MouseMoved({90, 90}); },
  };
  std::vector<Touches> seen;
  // The loop of Run is written out here because the button and the pointer must be sampled in the
  // same frame as the touches.
  for (auto& f : frames) {
    f();
    Step();
    seen.push_back(Input::touches());
    pressed.push_back(Input::mouseButtonPressedThisFrame());
    pointer.push_back(Input::mousePosition());
  }
  EXPECT_EQ(seen, (std::vector<Touches>{
                      {},
                      {T(0, P::Began, {50, 60})},
                      {T(0, P::Moved, {70, 60}, {20, 0})},
                      {T(0, P::Stationary, {70, 60})},
                      {T(0, P::Ended, {80, 65}, {10, 5})},
                      {},
                  }));
  // The press is reported for the one frame in which it happens; the repeated press of a held
  // button does not count again.
  EXPECT_EQ(pressed, (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(pointer, (std::vector<Vec2>{{50, 60}, {50, 60}, {70, 60}, {70, 60}, {80, 65}, {90, 90}}));
}

TEST_F(TouchInput, AMouseLostWhileHeldCancelsItsTouchAndCanPressAgain) {
  // The cancel must also clear the held state. Otherwise the next press would be taken for a
  // button still down and would begin no touch.
  auto seen = Run({
      [] { InputFeed::MouseButton(true, {1, 1}); },
      [] { InputFeed::MouseCancelled(); },
      [] { InputFeed::MouseButton(true, {2, 2}); },
  });
  EXPECT_EQ(seen, (std::vector<Touches>{
                      {T(0, P::Began, {1, 1})}, {T(0, P::Cancelled, {1, 1})}, {T(0, P::Began, {2, 2})}}));
  EXPECT_TRUE(Input::mouseButtonPressedThisFrame());
}

TEST_F(TouchInput, BadEventsAreRefusedWithALogLine) {
  InputFeed::FingerDown(-1, {0, 0});
  // NAN passes no ordinary range comparison, so a coordinate needs a check of its own besides the
  // one on the id.
  InputFeed::FingerDown(0, {NAN, 0});
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log->Contains("finger ids start at 0"));
  EXPECT_TRUE(log->Contains("not a number"));
}

TEST_F(TouchInput, FocusComesFromTheEngine) {
  EXPECT_TRUE(Input::hasFocus());
  // The change shows at once, without a frame in between.
  engine().SetFocus(false);
  EXPECT_FALSE(Input::hasFocus());
}

}  // namespace
