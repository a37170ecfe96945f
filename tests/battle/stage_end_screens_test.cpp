// The shipped animators of the reward screen and the warnings: which parts each state shows,
// the fades, and the return to rest, in real time under a slowed battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// Builds by hand just enough of an object tree for a shipped controller to drive, then reads the
// result back from the objects' active flags, scales and colours.
class StageEndScreens : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    // The animators below run on unscaled time, so this must not slow them: 30 frames are 0.5 s to
    // them but only 0.015 s of game time.
    Time::SetTimeScale(0.03f);  // the last blow's slow motion
  }

  // An object with an animator running the shipped controller, and children at the given paths.
  Animator* Animated(const std::string& controller, const std::vector<std::string>& children) {
    Object* root = Object::Create("Root");
    for (const auto& path : children) {
      Object* parent = root;
      std::string rest = path;
      // Walks down one segment at a time: for "Reward/TitleClear" it finds Reward under the root
      // and is left with TitleClear, the name to create. The parent must already exist, so a list
      // has to name it before its children.
      for (auto slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
        parent = parent->Find(rest.substr(0, slash));
        rest = rest.substr(slash + 1);
      }
      Object* o = Object::Create(rest, parent);
      // Every part gets an image and a text child, whatever its name suggests, so that the colour
      // checks have a component to read.
      o->AddComponent<Image>();
      Object::Create("Label", o)->AddComponent<Text>();
    }
    auto* a = root->AddComponent<Animator>();
    a->SetController(Resources::Load<AnimatorController>(controller));
    a->SetUnscaledTime(true);
    // A function that returns a value can't use gtest's ASSERT macros, so a failed load is
    // reported with its path and the test carries on.
    EXPECT_TRUE(a->controller()) << controller;
    return a;
  }

  // Reads the object's own flag, not its parents': a part can count as shown while Reward is
  // scaled to zero, which is why the tests check that scale separately.
  static bool Shown(Animator* a, const std::string& path) { return a->object()->Find(path)->activeSelf(); }
  static float Alpha(Animator* a, const std::string& path) {
    return a->object()->Find(path)->GetComponent<Image>()->color().a;
  }
};

TEST_F(StageEndScreens, TheRewardScreenShowsTheWinsOrTheLosssPartsAndHidesOnReset) {
  const std::vector<std::string> win = {"Reward/TitleClear", "Reward/KeyIcon", "Reward/KeyCnt", "Reward/NextButton"};
  const std::vector<std::string> loss = {"Reward/TitleFail", "Reward/RetryButton"};
  std::vector<std::string> tree = {"StageNum", "Reward", "Reward/Dim", "Reward/GoldCnt", "Reward/DoubleReward"};
  tree.insert(tree.end(), win.begin(), win.end());
  tree.insert(tree.end(), loss.begin(), loss.end());
  Animator* panel = Animated("Animators/StageEnd", tree);
  Object* reward = panel->object()->Find("Reward");
  Step();
  EXPECT_EQ(reward->transform().localScale().x, 0) << "hidden at rest";

  struct Case {
    const char* trigger;
    const std::vector<std::string>& shown;
    const std::vector<std::string>& hidden;
    const char* title;
  };
  // The two lists swap roles between the cases, and both run on one animator, so the fail pass
  // also has to undo whatever the clear pass left switched on.
  for (const Case& c : {Case{"clear", win, loss, "Reward/TitleClear"}, Case{"fail", loss, win, "Reward/TitleFail"}}) {
    panel->SetTrigger("enter");
    // A frame runs between the two triggers, so that enter is taken before the outcome is asked
    // for.
    Step();
    panel->SetTrigger(c.trigger);
    Step(30);  // half a second of real time at a time scale of 0.03
    EXPECT_EQ(reward->transform().localScale().x, 1) << c.trigger;
    for (const auto& p : c.shown) EXPECT_TRUE(Shown(panel, p)) << c.trigger << " " << p;
    for (const auto& p : c.hidden) EXPECT_FALSE(Shown(panel, p)) << c.trigger << " " << p;
    EXPECT_GT(Alpha(panel, c.title), 0.3f) << c.trigger << ": the title fades in";
    EXPECT_TRUE(Shown(panel, "Reward/DoubleReward")) << "the button is the stage controller's to show";
    panel->SetTrigger("reset");
    Step();
    EXPECT_EQ(reward->transform().localScale().x, 0) << c.trigger;
  }
  EXPECT_FALSE(log->Contains("does not have")) << "every animated part exists";
}

TEST_F(StageEndScreens, EachWarningShowsItsBannerFadesItAndHidesItAgain) {
  const std::vector<std::pair<std::string, std::string>> warnings = {
      {"noGem", "NoGem"}, {"noGold", "NoGold"}, {"noKey01", "NoKey01"}, {"failedPurchase", "FailedPurchase"}};
  std::vector<std::string> tree;
  for (const auto& w : warnings) tree.push_back(w.second);
  Animator* a = Animated("Animators/Warning", tree);
  Step();
  for (const auto& [trigger, banner] : warnings) {
    a->SetTrigger(trigger);
    // Counted from the trigger at 60 frames a second, the checks fall at about 0.07 s, 0.4 s and
    // 1.9 s, the last one after the warning has run out.
    Step(4);
    EXPECT_TRUE(Shown(a, banner)) << trigger;
    const float early = Alpha(a, banner);
    Step(20);
    EXPECT_GT(Alpha(a, banner), early) << trigger << ": fades in";
    EXPECT_EQ(a->object()->Find(banner + "/Label")->GetComponent<Text>()->color().a, Alpha(a, banner)) << trigger;
    for (const auto& other : warnings) {
      if (other.second == banner) continue;
      EXPECT_FALSE(Shown(a, other.second)) << trigger << " " << other.second;
    }
    Step(90);  // past its 1.6 s
    EXPECT_FALSE(Shown(a, banner)) << trigger << ": hidden again";
    EXPECT_EQ(a->Inspect().state, "Idle") << trigger;
  }
  EXPECT_FALSE(log->Contains("does not have"));
}

TEST_F(StageEndScreens, TheResourceBarFlashesTheLackingCurrencysCounterAndRestsAgain) {
  const std::vector<std::string> counters = {"GoldCounter", "GoldCounter/Icon", "GemCounter", "GemCounter/Icon"};
  Animator* bar = Animated("Animators/ResourceBar", counters);
  Step();
  // Taken after a frame at rest, from the gold counter alone. The checks below compare both
  // counters with it, so the two must rest at the same red.
  const float restRed = bar->object()->Find("GoldCounter")->GetComponent<Image>()->color().r;
  struct Case {
    const char* trigger;
    const char* lit;
    const char* dark;
  };
  for (const Case& c : {Case{"noGold", "GoldCounter", "GemCounter"}, Case{"noGem", "GemCounter", "GoldCounter"}}) {
    bar->SetTrigger(c.trigger);
    // Six frames are 0.1 s, early enough to catch the flash; with the 90 below the total is 1.6 s.
    Step(6);
    EXPECT_GT(bar->object()->Find(c.lit)->GetComponent<Image>()->color().r, restRed + 0.5f) << c.trigger;
    EXPECT_EQ(bar->object()->Find(c.dark)->GetComponent<Image>()->color().r, restRed) << c.trigger;
    Step(90);  // past its 0.9 s
    EXPECT_EQ(bar->Inspect().state, "Idle") << c.trigger;
    EXPECT_EQ(bar->object()->Find(c.lit)->GetComponent<Image>()->color().r, restRed) << c.trigger << ": at rest again";
  }
  EXPECT_FALSE(log->Contains("does not have"));
}

}  // namespace
