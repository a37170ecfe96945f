// Shared pieces of the animation tests: a headless world that builds clips and controllers from
// their JSON text, and a receiver that records the clip events it gets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_loaders.h"
#include "platform/anim/animator.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

namespace animtest {

// What every recorder of a test wrote, in call order: "Rec:A" or "Rec:Num=3".
inline std::vector<std::string> journal;

class Recorder : public platform::Component {
  PLATFORM_METHODS(Recorder)

 public:
  std::string tag = "Rec";
  platform::Handle<platform::Animator> other;  // "Kick" sets its trigger "go"

  void A() { journal.push_back(tag + ":A"); }
  void B() { journal.push_back(tag + ":B"); }
  void Text(const std::string& s) { journal.push_back(tag + ":Text=" + s); }
  void Num(std::int32_t n) { journal.push_back(tag + ":Num=" + std::to_string(n)); }
  void Real(float f) { journal.push_back(tag + ":Real=" + std::to_string(f)); }
  void Stop() {
    journal.push_back(tag + ":Stop");
    object()->SetActive(false);
  }
  void Kick() {
    journal.push_back(tag + ":Kick");
    if (other) other->SetTrigger("go");
  }

  static void DeclareMethods(platform::MethodTable& m) {
    m.Method("A", &Recorder::A)
        .Method("B", &Recorder::B)
        .Method("Text", &Recorder::Text)
        .Method("Num", &Recorder::Num)
        .Method("Real", &Recorder::Real)
        .Method("Stop", &Recorder::Stop)
        .Method("Kick", &Recorder::Kick);
  }
};

class AnimWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    journal.clear();
  }

  // Parses a clip and keeps it under `path` for the controllers built after it.
  std::shared_ptr<platform::AnimationClip> Clip(const std::string& path, const std::string& json) {
    auto parsed = platform::ParseAnimationClip(json);
    if (!parsed.value) {
      ADD_FAILURE() << path << ": " << parsed.field << ": " << parsed.message;
      return nullptr;
    }
    parsed.value->SetPath(path);
    clips_[path] = parsed.value;
    return parsed.value;
  }

  std::shared_ptr<platform::AnimatorController> Controller(const std::string& json) {
    auto parsed = platform::ParseAnimatorController(json, [this](const std::string& p) {
      auto it = clips_.find(p);
      return it == clips_.end() ? nullptr : it->second;
    });
    if (!parsed.value) ADD_FAILURE() << parsed.field << ": " << parsed.message;
    return parsed.value;
  }

  // An active object with an animator running `controller` and a recorder.
  platform::Animator* Animated(const std::string& name, std::shared_ptr<platform::AnimatorController> controller,
                               platform::Object* parent = nullptr) {
    auto* o = platform::Object::Create(name, parent);
    auto* a = o->AddComponent<platform::Animator>();
    a->SetController(std::move(controller));
    o->AddComponent<Recorder>()->tag = name;
    return a;
  }

  static std::string State(const platform::Animator* a) { return a->Inspect().state; }

 private:
  std::map<std::string, std::shared_ptr<platform::AnimationClip>> clips_;
};

}  // namespace animtest
