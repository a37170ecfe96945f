// A headless world with its own assets root, and the test components the asset files name.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/json_read.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/assets/text_asset.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

namespace assettest {

// Every lifecycle step of the probes, as "name:step".
std::vector<std::string>& Steps();

// A plain struct, not a component: Probe holds one by itself and a list of them, so nested objects
// and lists of objects are both read through this VisitFields.
struct Hit {
  float damage = 0;
  std::string code;
  void VisitFields(platform::FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("code", code);
  }
};

// Holds one field of each kind a file may carry: numbers, text, vectors, handles to an object and
// to a component, lists, nested structs and a shared asset. The strings given to v.Field are the
// keys a file uses.
class Probe : public platform::Component {
  PLATFORM_COMPONENT(Probe)
 public:
  std::int32_t hp = 0;
  float speed = 0;
  std::string label;
  platform::Vec3 offset;
  platform::Color tint;
  platform::Quat turn;
  platform::Handle<platform::Object> target;
  platform::Handle<Probe> buddy;
  std::vector<std::int32_t> counts;
  Hit hit;
  std::vector<Hit> hits;
  std::shared_ptr<platform::TextAsset> text;

  void VisitFields(platform::FieldVisitor& v) override {
    v.Field("hp", hp);
    v.Field("speed", speed);
    v.Field("label", label);
    v.Field("offset", offset);
    v.Field("tint", tint);
    v.Field("turn", turn);
    v.Field("target", target);
    v.Field("buddy", buddy);
    v.Field("counts", counts);
    v.Field("hit", hit);
    v.Field("hits", hits);
    v.Field("text", text);
  }

 protected:
  // Logs hp as it stands at creation, which shows whether the fields were filled in before
  // OnCreate: an object "P" read with hp 7 gives "P:create:7".
  void OnCreate() override { Steps().push_back(object()->name() + ":create:" + std::to_string(hp)); }
  void OnEnable() override { Steps().push_back(object()->name() + ":enable"); }
};

// Runs its steps before every Probe.
class EarlyProbe : public platform::Component {
  PLATFORM_COMPONENT(EarlyProbe)
 public:
  int ExecutionOrder() const override { return -100; }
  platform::Handle<platform::Object> target;
  void VisitFields(platform::FieldVisitor& v) override { v.Field("target", target); }

 protected:
  void OnCreate() override { Steps().push_back(object()->name() + ":early-create"); }
};

// Points the resource root at a temporary folder for the length of a test, so resources are looked
// up among the files that Write puts there.
class AssetWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    // The step list is shared by all tests in the process, so steps left by an earlier test must
    // go first.
    Steps().clear();
    root_ = testsupport::MakeTempDir("lb_assets");
    platform::Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root is static and outlives the test; it goes back to the shipped assets before the
    // folder it named is deleted.
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    std::error_code ec;
    // The error_code overload doesn't throw, so a failed removal doesn't keep the base TearDown
    // from running.
    std::filesystem::remove_all(root_, ec);
    HeadlessWorld::TearDown();
  }
  void Write(const std::string& rel, const std::string& bytes) {
    auto file = root_ / rel;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes can be read back as
    // soon as Write returns.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // A template whose root carries one component of `type` with `fields` (a JSON object), or
  // null with the file's errors in `errors`.
  std::shared_ptr<platform::Template> ParseComponent(const std::string& type, const std::string& fields) {
    // Leaves errors.front() as the first error of this call, not of an earlier one.
    errors.clear();
    // The fields are pasted in as raw text, so text that isn't valid JSON throws from the parse
    // and never reaches the error list.
    return platform::Template::FromJson(
        platform::Json::parse(R"({"kind": "template", "root": {"name": "P", "components": [{"type": ")" + type +
                              R"(", "fields": )" + fields + "}]}}"),
        "P.json", errors);
  }
  std::filesystem::path root_;
  std::vector<std::string> errors;
};

}  // namespace assettest
