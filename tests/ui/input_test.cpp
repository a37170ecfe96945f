/*
 * Checks the pointer path from press to click: which object a point hits, what blocks it, and
 * which listeners run. The fixture builds a button in the middle of a 1080 x 1920 canvas, and
 * codeClicks counts its code listener's calls across a whole test, so expected totals are
 * cumulative. The dropdown and scroll view tests build their own widgets and drive them through
 * the same presses, moves and releases.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/core/method_table.h"
#include "tests/support/ui_driver.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;
using testsupport::PressButton;

namespace {

// A component a scene file binds to buttons by method name.
class Counter : public Component {
  PLATFORM_METHODS(Counter)

 public:
  int hits = 0;
  int lastArg = 0;
  void Hit(std::int32_t arg) {
    ++hits;
    lastArg = arg;
  }
  // Puts Hit in the table by name, which is how a persistent call finds it.
  static void DeclareMethods(MethodTable& m) { m.Method("Hit", &Counter::Hit); }
};

class Pointer : public UiWorld {
 protected:
  // A full-size button "Canvas/Shop/ButtonBuy" whose code listener counts clicks.
  Button* MakeButton() {
    auto* shop = Rect("Shop", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // 300 x 120 around the canvas centre (540, 960): it covers x 390 to 690 and y 900 to 1020.
    auto* b = Rect("ButtonBuy", shop->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
    b->object()->AddComponent<Image>();
    auto* button = b->object()->AddComponent<Button>();
    button->AddListener(Delegate<>([this] { ++codeClicks; }));
    return button;
  }
  // An image over the button, as a later sibling (drawn on top).
  Image* Cover() {
    auto* c = Rect("Cover", Object::FindInScenes("Canvas/Shop"), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return c->object()->AddComponent<Image>();
  }
  int codeClicks = 0;
};

TEST_F(Pointer, ClickNeedsPressAndReleaseOnTheSameButton) {
  MakeButton();
  EXPECT_TRUE(PressButton("Canvas/Shop/ButtonBuy"));
  EXPECT_EQ(codeClicks, 1);
  UiInput::PointerDown({540, 960});
  UiInput::PointerUp({10, 10});  // released beside it
  EXPECT_EQ(codeClicks, 1);
  EXPECT_TRUE(UiInput::IsOverUi({540, 960}));
  // Shop spans the whole canvas but has no image, so a point beside the button is not over the UI.
  EXPECT_FALSE(UiInput::IsOverUi({10, 10}));
}

TEST_F(Pointer, OnlyVisibleRaycastTargetsBlockAClick) {
  Button* button = MakeButton();
  Image* cover = Cover();
  struct Case {
    const char* name;
    std::function<void()> setUp;
    bool reaches;
  };
  // Cases build on each other: the cover and the button keep the state earlier cases left, so the
  // order matters, and a setUp also undoes what would hide its own effect. "image shrunk to
  // nothing", for instance, makes the cover a raycast target again, so that only the scale can let
  // the click through.
  const Case cases[] = {
      {"covering image blocks", [] {}, false},
      {"non-raycast image", [&] { cover->SetRaycastTarget(false); }, true},
      // A pop-up put away at scale 0 (the stage panel's reward screen) holds no point.
      {"image shrunk to nothing", [&] { cover->SetRaycastTarget(true); cover->transform().SetLocalScale({0, 0, 1}); }, true},
      {"image flattened in one axis", [&] { cover->transform().SetLocalScale({1, 0, 1}); }, true},
      {"disabled image", [&] { cover->transform().SetLocalScale({1, 1, 1}); cover->SetEnabled(false); }, true},
      {"inactive object", [&] { cover->SetEnabled(true); cover->object()->SetActive(false); }, true},
      {"not interactable", [&] { button->SetInteractable(false); }, false},
  };
  int expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    EXPECT_EQ(PressButton("Canvas/Shop/ButtonBuy"), c.reaches);
    // The bool adds 0 or 1: the total stays put when the click is blocked, so a press that wrongly
    // got through shows up.
    expected += c.reaches;
    EXPECT_EQ(codeClicks, expected);
  }
}

TEST_F(Pointer, RemovingCodeListenersKeepsTheSceneCalls) {
  Button* button = MakeButton();
  auto* target = Object::Create("Target")->AddComponent<Counter>();
  PersistentCall call;
  call.target.Reset(target->object());
  call.handler = "Hit";
  call.arg = CallArg::OfInt(3);
  button->persistentCalls.push_back(call);

  PressButton("Canvas/Shop/ButtonBuy");
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(codeClicks, 1);
  EXPECT_EQ(target->lastArg, 3);

  // Drops only listeners added in code; the entry in persistentCalls stays, so the next press
  // raises hits to 2 and codeClicks from 1 to 11.
  button->RemoveAllListeners();
  button->AddListener(Delegate<>([this] { codeClicks += 10; }));
  PressButton("Canvas/Shop/ButtonBuy");
  EXPECT_EQ(target->hits, 2);
  EXPECT_EQ(codeClicks, 11);

  // A bound method nothing handles is reported, and the code listeners still run.
  button->persistentCalls[0].handler = "Missing";
  PressButton("Canvas/Shop/ButtonBuy");
  EXPECT_EQ(codeClicks, 21);
  EXPECT_TRUE(log->Contains("Missing"));
}

TEST_F(Pointer, DropdownRebuiltInsideItsOwnCallbackKeepsWorking) {
  auto* dd = Rect("Dropdown", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {400, 90});
  dd->object()->AddComponent<Image>();
  auto* caption = Rect("Label", dd->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->object()->AddComponent<Text>();
  auto* dropdown = dd->object()->AddComponent<Dropdown>();
  dropdown->captionText.Reset(caption);
  const std::vector<std::string> names{"English", "Français", "日本語"};
  int changes = 0, current = 0;
  // Selecting without notifying keeps a rebuild from raising valueChanged again, which would call
  // rebuild from inside itself.
  auto rebuild = [&] {
    dropdown->ClearRows();
    dropdown->AddRows(names);
    dropdown->SetValueWithoutNotify(current);
    dropdown->RefreshShownValue();
  };
  rebuild();
  dropdown->valueChanged().Add(Delegate<std::int32_t>([&](std::int32_t v) {
    ++changes;
    // Stored before rebuild(), which selects current again; the other way round the old row would
    // come back.
    current = v;
    rebuild();  // the language service's event rebuilds the rows inside this call
  }));
  EXPECT_EQ(caption->text(), "English");

  // Opens the list, clicks the given row and lets one frame pass. Without that frame the next pick
  // could find the closed list still under the same path. A failed ASSERT leaves only this lambda,
  // not the test.
  auto pick = [&](int row) {
    EXPECT_TRUE(PressButton("Canvas/Dropdown"));
    ASSERT_TRUE(dropdown->IsExpanded());
    auto* list = dropdown->listObject();
    ASSERT_EQ(list->children().size(), names.size());
    EXPECT_TRUE(PressButton("Canvas/Dropdown List/" + list->children()[row]->name()));
    EXPECT_FALSE(dropdown->IsExpanded());
    Step();  // the closed list is destroyed at the end of the frame
  };
  pick(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text(), "日本語");
  EXPECT_EQ(dropdown->rows().size(), 3u);
  pick(0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(caption->text(), "English");
  pick(0);  // the same row again changes nothing
  EXPECT_EQ(changes, 2);
  // A click beside the open list closes it without a change.
  PressButton("Canvas/Dropdown");
  UiInput::PointerDown({5, 5});
  UiInput::PointerUp({5, 5});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(changes, 2);
}

TEST_F(Pointer, ScrollViewPositionsAndDragsItsContentInsideTheViewport) {
  auto* view = Rect("Scroll", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 500});
  view->object()->AddComponent<Image>();
  view->object()->AddComponent<Mask>();
  // 1500 high in a 500 high viewport leaves 1000 units to scroll. The content hangs from the top
  // edge, so its anchored y runs from 0 (position 1) to 1000 (position 0).
  auto* content = Rect("Contents", view->object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1500});
  auto* row = Rect("Row", content->object(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {400, 100});
  row->object()->AddComponent<Image>();
  auto* scroll = view->object()->AddComponent<ScrollView>();
  scroll->content.Reset(content);
  EXPECT_NEAR(scroll->verticalPosition(), 1, 1e-5f);
  // The bottom row lies outside the viewport: masked from the pointer.
  EXPECT_EQ(UiInput::RaycastTop(row->ScreenRect().center()), nullptr);
  scroll->SetVerticalPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 1000, 1e-3f);
  EXPECT_EQ(UiInput::RaycastTop(row->ScreenRect().center()), row->object()->GetComponent<Image>());
  scroll->SetVerticalPosition(0.5f);
  EXPECT_NEAR(scroll->verticalPosition(), 0.5f, 1e-5f);
  // A finger drag of 200 pixels up shows content further down, clamped at the end.
  UiInput::PointerDown({540, 900});
  UiInput::PointerMove({540, 1100});
  UiInput::PointerUp({540, 1100});
  // Position 0.5 put y at 500; 200 pixels up at scale 1 makes 700.
  EXPECT_NEAR(content->anchoredPosition().y, 700, 1e-3f);
  UiInput::PointerDown({540, 900});
  UiInput::PointerMove({540, 1900});
  UiInput::PointerUp({540, 1900});
  // A drag of 1000 from 700 would give 1700; it stops at 1000, position 0.
  EXPECT_NEAR(scroll->verticalPosition(), 0, 1e-5f);
}

}  // namespace
