/*
 * Clones trees of objects, from a template or from live ones, and checks what a copy shares with
 * its source. References that point inside the copied tree must point at the matching object in
 * the copy, while those that point outside stay as they are. The shared step list, filled by the
 * probes, shows when creation runs and in which order. The last test sends a clone through the
 * JSON writer and back, so it relies on both directions agreeing.
 */
#include <gtest/gtest.h>

#include "platform/assets/clone.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/template.h"
#include "tests/assets/asset_fixture.h"

using namespace platform;
using assettest::EarlyProbe;
using assettest::Probe;
using assettest::Steps;

namespace {

// Root "Enemy" with "Body" (its probe aims at "Body/Gun" and at the root's probe) and "Gun".
const char* kEnemy = R"({
  "kind": "template",
  "root": {
    "name": "Enemy", "layer": "Circle", "position": [1, 2, 0],
    "components": [{"type": "Probe", "fields": {"hp": 7, "label": "root"}}],
    "children": [
      {"name": "Body", "scale": [2, 2, 2],
       "components": [{"type": "Probe", "fields": {
         "hp": 3, "speed": 1.5, "offset": [0, 1, 0], "tint": "#FF000080", "turn": [0, 0, 90],
         "target": {"ref": "Body/Gun"}, "buddy": {"ref": ".", "component": "Probe"},
         "counts": [1, 2, 3], "hit": {"damage": 0.25, "code": "MID"},
         "hits": [{"damage": 1}, {"code": "END"}], "text": "Datas/Note"}}],
       "children": [{"name": "Gun", "active": false}]}
    ]
  }
})";

class CloneTest : public assettest::AssetWorld {};

// Two clones of one template are checked against the same expectations, then one is changed to
// show that the other doesn't follow.
TEST_F(CloneTest, TemplateCopiedTwiceGivesIndependentTreesWithTheirOwnReferences) {
  Write("Prefabs/Enemy.json", kEnemy);
  // The probe's "Datas/Note" is looked up by path without an ending. Without this file the field
  // would stay empty and the text checks below would fail.
  Write("Datas/Note.txt", "note");
  auto t = Resources::Load<Template>("Prefabs/Enemy");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "Enemy");

  Object* a = Clone(*t);
  Object* b = Clone(*t);
  ASSERT_TRUE(a && b);
  for (Object* copy : {a, b}) {
    Probe* body = copy->Find("Body")->GetComponent<Probe>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->target.get(), copy->Find("Body/Gun"));
    EXPECT_EQ(body->buddy.get(), copy->GetComponent<Probe>());
    EXPECT_EQ(body->hp, 3);
    EXPECT_FLOAT_EQ(body->speed, 1.5f);
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, or about 0.5.
    EXPECT_EQ(body->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(body->counts, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(body->hit.code, "MID");
    ASSERT_EQ(body->hits.size(), 2u);
    EXPECT_EQ(body->hits[1].code, "END");
    ASSERT_TRUE(body->text);
    EXPECT_EQ(body->text->text, "note");
    EXPECT_EQ(copy->layer(), Layers::NameToLayer("Circle"));
    EXPECT_EQ(copy->transform().localPosition(), (Vec3{1, 2, 0}));
    // Gun is inactive, and Find still reaches it.
    EXPECT_FALSE(copy->Find("Body/Gun")->activeSelf());
  }
  a->Find("Body")->GetComponent<Probe>()->counts.push_back(4);
  EXPECT_EQ(b->Find("Body")->GetComponent<Probe>()->counts.size(), 3u);
  EXPECT_NE(a->Find("Body/Gun"), b->Find("Body/Gun"));
}

// Copies live objects, where a handle may lead anywhere. The source has one probe with references
// both ways and a second, disabled one, so component order and the enabled flag are tested too.
TEST_F(CloneTest, LiveCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  Object* outside = Object::Create("Outside");
  Object* src = Object::Create("Src");
  Object* child = Object::Create("Child", src);
  auto* p = child->AddComponent<Probe>();
  p->target = src;                      // inside: remapped
  p->buddy = outside->AddComponent<Probe>();  // outside: kept
  p->hits = {{2, "A"}};
  auto note = std::make_shared<TextAsset>();  // made in code, no path: kept by identity
  p->text = note;
  auto* off = child->AddComponent<Probe>();
  off->SetEnabled(false);
  src->transform().SetLocalPosition({5, 0, 0});

  Object* parent = Object::Create("Parent");
  parent->transform().SetLocalPosition({1, 0, 0});
  Object* local = Clone(src, parent);
  Object* world = Clone(src, parent, /*keepWorldPose=*/true);

  for (Object* copy : {local, world}) {
    auto probes = copy->Find("Child")->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->target.get(), copy);
    EXPECT_EQ(probes[0]->buddy.get(), outside->GetComponent<Probe>());
    // Compares pointers: both copies hold the very same note. Having no path, it couldn't be found
    // again by loading.
    EXPECT_EQ(probes[0]->text, note);
    EXPECT_EQ(probes[0]->hits[0].code, "A");
    EXPECT_FALSE(probes[1]->enabled());
    EXPECT_EQ(copy->parent(), parent);
  }
  // Parent sits at x = 1 and the source at x = 5. The plain copy keeps 5 as its local position, so
  // it lands at 1 + 5 = 6; the one that keeps its world pose stays at 5.
  EXPECT_EQ(local->transform().position(), (Vec3{6, 0, 0}));
  EXPECT_EQ(world->transform().position(), (Vec3{5, 0, 0}));

  // A copy placed inside its own source copies the source as it was.
  Object* inner = Clone(src, child);
  // Counts Child's children in the copy. If the new object were attached before the source had
  // been read through, the copy would find itself there and this would not be 0.
  EXPECT_EQ(inner->Find("Child")->children().size(), 0u);
}

TEST_F(CloneTest, ActiveCopyRunsItsStepsInsideTheCallInExecutionOrder) {
  Object* src = Object::Create("Src");
  // Turned off before any component is added, so the source itself logs no steps.
  src->SetActive(false);
  Object::Create("Kid", src)->AddComponent<Probe>()->hp = 9;
  src->AddComponent<EarlyProbe>()->target = src;
  ASSERT_TRUE(Steps().empty());

  Object* quiet = Clone(src);
  EXPECT_TRUE(Steps().empty()) << "an inactive source gives an inactive copy with no creation step";
  EXPECT_FALSE(quiet->activeSelf());

  src->SetActive(true);
  // Switching the source on runs its own creation steps, which must not be mixed up with those of
  // the copy.
  Steps().clear();
  Object* copy = Clone(src, Vec3{3, 0, 0}, Quat::Identity());
  // Fields were set before creation; the early type went first.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Src:early-create", "Kid:create:9", "Kid:enable"}));
  EXPECT_EQ(copy->GetComponent<EarlyProbe>()->target.get(), copy);
  EXPECT_EQ(copy->transform().position(), (Vec3{3, 0, 0}));

  Steps().clear();
  quiet->SetActive(true);
  // The inactive copy had its creation put off, not skipped: its first activation gives the same
  // steps, with hp already 9.
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Src:early-create", "Kid:create:9", "Kid:enable"}));
}

// Load, clone, write, read and clone again must arrive at the same tree.
TEST_F(CloneTest, TemplateWrittenAndReadBackCopiesTheSame) {
  Write("Prefabs/Enemy.json", kEnemy);
  Write("Datas/Note.txt", "note");
  auto t = Resources::Load<Template>("Prefabs/Enemy");
  ASSERT_TRUE(t);
  Object* copy = Clone(*t);
  Json file;
  std::vector<std::string> errors;
  ASSERT_TRUE(Template::Write(copy, file, errors)) << (errors.empty() ? "" : errors[0]);
  auto again = Template::FromJson(file, "written", errors);
  ASSERT_TRUE(again) << (errors.empty() ? "" : errors[0]);
  Object* second = Clone(*again);
  Json file2;
  ASSERT_TRUE(Template::Write(second, file2, errors));
  // Both sides come from the writer, so the layout and spelling of kEnemy don't matter; what
  // counts is that a second pass changes nothing.
  EXPECT_EQ(file, file2);
  Probe* body = second->Find("Body")->GetComponent<Probe>();
  EXPECT_EQ(body->target.get(), second->Find("Body/Gun"));
  // The asset is written as its path and found again by it, so both clones end up with the same
  // pointer.
  EXPECT_EQ(body->text, copy->Find("Body")->GetComponent<Probe>()->text);

  // What a file can't hold is refused, not written wrongly.
  Object::Create("Gun", copy->Find("Body"));  // a second "Body/Gun": the path is ambiguous
  // Takes the newest child, the second Gun. A reference is stored as a path, and "Body/Gun" now
  // fits two objects, so reading it back could pick the wrong one.
  copy->Find("Body")->GetComponent<Probe>()->target = copy->Find("Body")->children().back().get();
  // Makes errors[0] belong to the write that follows.
  errors.clear();
  EXPECT_FALSE(Template::Write(copy, file, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("ambiguous"), std::string::npos) << errors[0];
}

}  // namespace
