/*
 * Pins down when components are created, enabled, started, updated, disabled and destroyed, and
 * how objects and components are found in the hierarchy. Probe writes its callbacks to the global
 * g_calls, so tests compare whole sequences or count single entries, and the fixture clears the
 * list first. On an active object, creation and enabling happen within the call that adds or
 * activates, while start, updates and the removal of destroyed objects wait for Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

std::vector<std::string> g_calls;

// Records every lifecycle step as "name:Step".
class Probe : public Component {
 public:
  // A lower order runs earlier: -1000 comes before 0, and 0 before 10.
  explicit Probe(std::string n, int order = 0) : name(std::move(n)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  std::string name;
  // This flag and the next are read in OnCreate, so they must be set before the object becomes
  // active. Tests that use them deactivate the object first and then add the probe.
  bool destroySelfOnCreate = false;
  bool deactivateOnCreate = false;

 protected:
  void OnCreate() override {
    g_calls.push_back(name + ":Create");
    if (destroySelfOnCreate) Object::Destroy(object());
    if (deactivateOnCreate) object()->SetActive(false);
  }
  void OnEnable() override { g_calls.push_back(name + ":Enable"); }
  void OnStart() override { g_calls.push_back(name + ":Start"); }
  void OnUpdate() override { g_calls.push_back(name + ":Update"); }
  void OnLateUpdate() override { g_calls.push_back(name + ":Late"); }
  void OnDisable() override { g_calls.push_back(name + ":Disable"); }
  void OnDestroy() override { g_calls.push_back(name + ":Destroy"); }

 private:
  int order_;
};

class Lifecycle : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    g_calls.clear();
  }
};

int Count(const std::string& entry) { return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), entry)); }

TEST_F(Lifecycle, CreateAndEnableRunAtOnceStartRunsNextFrameBeforeUpdate) {
  auto* o = Object::Create("a");
  o->AddComponent<Probe>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Create", "a:Enable"}));
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Create", "a:Enable", "a:Start", "a:Update", "a:Late"}));
}

TEST_F(Lifecycle, StartsFollowExecutionOrderAndAllPrecedeTheFirstUpdate) {
  Object::Create("late")->AddComponent<Probe>("late", 10);
  Object::Create("first")->AddComponent<Probe>("first", -1000);
  Object::Create("mid")->AddComponent<Probe>("mid", 0);
  // Drops the Create and Enable entries logged while adding, so the expected list holds just the
  // steps of the frame.
  g_calls.clear();
  Step();
  // The probes were added as late, first, mid but run by order -1000, 0, 10, and one phase
  // finishes for all three before the next begins.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first:Start", "mid:Start", "late:Start", "first:Update", "mid:Update",
                                               "late:Update", "first:Late", "mid:Late", "late:Late"}));
}

TEST_F(Lifecycle, BatchedActivationOrdersCreationByExecutionOrder) {
  {
    // While the batch lives, nothing is created. Its destructor at the closing brace runs the
    // waiting components sorted by order, y at -1000 before x at 5, and finishes creating and
    // enabling one before turning to the next.
    Engine::ActivationBatch batch;
    Object::Create("x")->AddComponent<Probe>("x", 5);
    Object::Create("y")->AddComponent<Probe>("y", -1000);
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"y:Create", "y:Enable", "x:Create", "x:Enable"}));
}

TEST_F(Lifecycle, SelfDestroyingCopyRunsNoEnableNoStartNoDisable) {
  auto* o = Object::Create("copy");
  // Inactive first, since otherwise AddComponent would run OnCreate before the flag below is set.
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>("copy");
  p->destroySelfOnCreate = true;
  o->SetActive(true);
  // The object can still be used here although OnCreate has already marked it, because destruction
  // waits for the end of the frame.
  Handle<Object> h(o);
  Step(3);
  // Destroy comes without Disable because the component was never enabled.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"copy:Create", "copy:Destroy"}));
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, EnableAndDisableStayPairedThroughActivationChanges) {
  auto* parent = Object::Create("parent");
  auto* child = Object::Create("child", parent);
  auto* p = child->AddComponent<Probe>("c");
  // The probe was enabled once when added, and this call disables it. The repeated call and the
  // child's own deactivation change nothing for a component that is already off.
  parent->SetActive(false);
  parent->SetActive(false);
  child->SetActive(false);
  parent->SetActive(true);  // child still inactive itself
  p->SetEnabled(false);
  child->SetActive(true);  // component disabled: no enable
  // The second enable: parent, child and component are now all on. Repeating the call adds
  // nothing.
  p->SetEnabled(true);
  p->SetEnabled(true);
  // Destroying the parent takes the child along and supplies the second disable and the single
  // destroy, which makes two matching pairs.
  Object::Destroy(parent);
  Step();
  EXPECT_EQ(Count("c:Enable"), 2);
  EXPECT_EQ(Count("c:Disable"), 2);
  EXPECT_EQ(Count("c:Create"), 1);
  EXPECT_EQ(Count("c:Destroy"), 1);
}

TEST_F(Lifecycle, InactiveObjectDefersCreationUntilActivated) {
  auto* o = Object::Create("o");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>("o");
  // Frames alone trigger no creation; it takes the activation below.
  Step(2);
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"o:Create", "o:Enable"}));
  (void)p;
}

TEST_F(Lifecycle, DeactivatingInCreationSkipsTheRestUntilReactivated) {
  auto* o = Object::Create("o");
  o->SetActive(false);
  o->AddComponent<Probe>("a")->deactivateOnCreate = true;
  o->AddComponent<Probe>("b");
  o->SetActive(true);
  // a switched the object off inside its own OnCreate, so neither its enable nor the creation of b
  // followed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Create"}));
  o->GetComponents<Probe>()[0]->deactivateOnCreate = false;
  // Activation picks up where it stopped: a is not created again but just enabled, and b then gets
  // both steps.
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Create", "a:Enable", "b:Create", "b:Enable"}));
}

TEST_F(Lifecycle, DestroyedHandlesReadAsNoneAfterTheFrame) {
  auto* o = Object::Create("o");
  auto* child = Object::Create("child", o);
  Handle<Object> ho(o), hc(child);
  Handle<Probe> hp(child->AddComponent<Probe>("p"));
  Object::Destroy(o);
  EXPECT_TRUE(ho);  // still there until the end of the frame
  Step();
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hp);
  EXPECT_EQ(hp.get(), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  auto* o = Object::Create("o");
  auto* a = o->AddComponent<Probe>("a");
  o->AddComponent<Probe>("b");
  // Given a component rather than an object, Destroy removes that component alone. The pointer a
  // must not be used after the Step, so the checks go through the object and the log.
  Object::Destroy(a);
  Step();
  EXPECT_EQ(o->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(Count("a:Disable"), 1);
  EXPECT_EQ(Count("a:Destroy"), 1);
  EXPECT_EQ(Count("b:Update"), 1);
}

TEST_F(Lifecycle, ComponentsInChildrenInHierarchyOrderWithOptionalInactive) {
  auto* root = Object::Create("root");
  auto* a = Object::Create("a", root);
  auto* a1 = Object::Create("a1", a);
  auto* b = Object::Create("b", root);
  // Probes are added in the order root, a1, a, b, so a result in order of addition would differ
  // from the hierarchy order expected below.
  root->AddComponent<Probe>("root");
  a1->AddComponent<Probe>("a1");
  a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");
  a->SetActive(false);
  auto names = [](const std::vector<Probe*>& v) {
    std::vector<std::string> n;
    for (auto* p : v) n.push_back(p->name);
    return n;
  };
  // By default inactive parts are left out, and switching off a hides a1 beneath it as well.
  EXPECT_EQ(names(root->GetComponentsInChildren<Probe>()), (std::vector<std::string>{"root", "b"}));
  EXPECT_EQ(names(root->GetComponentsInChildren<Probe>(true)), (std::vector<std::string>{"root", "a", "a1", "b"}));
  // Find takes a path relative to the object it is called on, so root's own name is not part of
  // it.
  EXPECT_EQ(root->Find("a/a1"), a1);
  EXPECT_EQ(root->Find("a/missing"), nullptr);
  // The search starts at the object itself: a1 has its own Probe, which wins over the one on a.
  EXPECT_EQ(a1->GetComponentInParent<Probe>()->name, "a1");
}

TEST_F(Lifecycle, ObjectsAndComponentsAreFoundByPathInOneCall) {
  auto* root = Object::Create("Canvas");
  auto* shop = Object::Create("Shop", root);
  Object::Create("ButtonBuy", shop)->AddComponent<Probe>("buy");
  Object::Create("Label", shop);
  // An object kept across scenes must still be found by its name as a root.
  Object::KeepAcrossScenes(Object::Create("Kept"));
  struct Case {
    const char* path;
    const char* probe;  // the Probe found there, or "" for none
    bool object;        // an object stands there
  };
  const Case cases[] = {
      {"Canvas/Shop/ButtonBuy", "buy", true},
      {"Canvas/Shop/Label", "", true},
      {"Canvas/Shop/Missing", "", false},
      {"Canvas", "", true},
      {"Kept", "", true},
      {"Shop/ButtonBuy", "", false},  // a path starts at a scene root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Object::FindInScenes(c.path) != nullptr, c.object);
    Probe* p = Object::FindInScenes<Probe>(c.path);
    // An absent object and an object without a Probe both give null and read as "" here; the check
    // on c.object tells them apart.
    EXPECT_EQ(p ? p->name : "", c.probe);
  }
  EXPECT_EQ(root->Find<Probe>("Shop/ButtonBuy")->name, "buy");
  EXPECT_EQ(root->Find<Probe>("Shop/Label"), nullptr);
  EXPECT_EQ(root->Find<Probe>("Shop/Missing"), nullptr);
}

TEST_F(Lifecycle, ApplicationEventsReachLiveComponentsAndQuitTearsDown) {
  struct AppProbe : Component {
    std::vector<std::string>* log;
    explicit AppProbe(std::vector<std::string>* l) : log(l) {}
    void OnPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnQuit() override { log->push_back("quit"); }
    void OnDisable() override { log->push_back("disable"); }
  };
  std::vector<std::string> calls;
  Object::Create("a")->AddComponent<AppProbe>(&calls);
  auto* off = Object::Create("off");
  off->AddComponent<AppProbe>(&calls);
  off->SetActive(false);
  // Removes the "disable" that switching off the second object has just logged, so the entries
  // that follow come from the active one.
  calls.clear();
  engine().SetPaused(true);
  engine().SetPaused(false);
  engine().SetFocus(false);
  // Components hear of the quit before they are torn down, hence "quit" and then "disable". The
  // inactive object adds neither, being disabled already.
  engine().Quit();
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "blur", "quit", "disable"}));
}

}  // namespace
