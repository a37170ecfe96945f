#include "screens/tutorial_manager.h"

#include "battle/stage_controller.h"
#include "core/save_data_object.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"

PLATFORM_REGISTER_COMPONENT(TutorialManager)

platform::Handle<TutorialManager> TutorialManager::tutor;
bool TutorialManager::isBlockInput = false;

void TutorialManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("tutorialCircles", tutorialCircles);
  v.Field("tutAnim", tutAnim);
}

void TutorialManager::OnCreate() {
  if (!platform::ClaimKeptInstance(tutor, this)) return;
}

void TutorialManager::SetCircleSelecting() {
  if (!tutor) return;
  if (auto* anim = tutor->tutAnim.get()) anim->SetTrigger("idle");
  tutor->circleSelecting = true;
}

void TutorialManager::SetCircleNotSelecting() {
  if (tutor) tutor->circleSelecting = false;
}

bool TutorialManager::IsTutEnd(PropColor color, std::int32_t cnt) {
  // No director: no lesson, the gate is open.
  bool result = true;
  if (tutor) {
    const std::int32_t stage = SaveDataObject::GetStageNow();
    if (static_cast<std::int32_t>(color) == StageController::GetMainColorIdx()) {
      bool done = stage <= 2 ? cnt >= 7 : stage == 3 ? true : cnt <= 5;
      if (done) tutor->tutEnd = true;
    }
    result = tutor->tutEnd;
  }
  platform::Log::Info(result ? "IsTutEnd : True" : "IsTutEnd : False");
  return result;
}

void TutorialManager::SetTutEnd() {
  tutEnd = true;
  if (auto* anim = tutAnim.get()) anim->SetTrigger("idle");
}

void TutorialManager::ActivateTutorial(std::int32_t, GameState) {}

std::shared_ptr<platform::Template> TutorialManager::TutorialCirclesOf(std::int32_t stage) const {
  if (stage < 1 || stage > static_cast<std::int32_t>(tutorialCircles.size())) return nullptr;
  return tutorialCircles[static_cast<std::size_t>(stage - 1)];
}

void TutorialManager::ResetStatics() {
  tutor.Reset();
  isBlockInput = false;
}

PLATFORM_RESET_HOOK(TutorialManager::ResetStatics);
