#include <gtest/gtest.h>

#include "platform/core/component_types.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "tests/support/headless_world.h"

namespace {

// A static holder as a game class would write it: the state and its one registered reset.
struct Tally {
  static inline int count = 0;
  static void Reset() { count = 0; }
};

}  // namespace

PLATFORM_RESET_HOOK(Tally::Reset);

namespace {

// Reads the holder on its way out.
class TallyReader : public platform::Component {
 public:
  int* seenAtDestroy = nullptr;
  void OnDestroy() override { *seenAtDestroy = Tally::count; }
};

class ResetHooksTest : public testsupport::HeadlessWorld {};

TEST_F(ResetHooksTest, ObjectsGoFirstThenEveryRegisteredHolderIsFresh) {
  int seen = -1;
  platform::Object::Create("Reader")->AddComponent<TallyReader>()->seenAtDestroy = &seen;
  Tally::count = 7;
  platform::ResetHooks::ResetAll();
  EXPECT_EQ(seen, 7) << "a destroy step still finds the state it uses";
  EXPECT_EQ(Tally::count, 0);
  EXPECT_EQ(engine().liveComponentCount(), 0u);
}

}  // namespace
