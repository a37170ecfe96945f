/*
 * Gathers runs of save requests into one write of SaveDataObject::data. Queue stops the waiting
 * routine and starts another, so the delay counts from the last request, and TimedWrite saves when
 * it ends. Pause, lost focus and quit do a waiting write early through FlushPending.
 */
#include "core/save_data_save_scheduler.h"

#include "core/save_data_object.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(SaveDataSaveScheduler)

platform::Handle<SaveDataSaveScheduler> SaveDataSaveScheduler::_instance;

SaveDataSaveScheduler* SaveDataSaveScheduler::Instance() {
  if (auto* live = _instance.get(); live && !live->IsBeingDestroyed() && !live->object()->IsBeingDestroyed())
    return live;
  auto* holder = platform::Object::Create("SaveDataSaveScheduler");
  platform::Object::KeepAcrossScenes(holder);
  auto* writer = holder->AddComponent<SaveDataSaveScheduler>();
  _instance.Reset(writer);
  return writer;
}

void SaveDataSaveScheduler::Queue(float delaySeconds) {
  _co.Stop();
  _co = {};
  if (delaySeconds <= 0) {
    if (SaveDataObject::data) SaveDataObject::Save();
    return;
  }
  _co = StartRoutine(TimedWrite(delaySeconds));
}

platform::Routine SaveDataSaveScheduler::TimedWrite(float delaySeconds) {
  co_await platform::WaitSeconds(delaySeconds);
  // Cleared before saving, so this write no longer counts as pending.
  _co = {};
  if (SaveDataObject::data) SaveDataObject::Save();
}

void SaveDataSaveScheduler::FlushPending() {
  if (!_co.IsRunning()) return;
  _co.Stop();
  _co = {};
  if (SaveDataObject::data) SaveDataObject::Save();
}

void SaveDataSaveScheduler::OnPause(bool paused) {
  if (paused) FlushPending();
}

void SaveDataSaveScheduler::OnFocus(bool focused) {
  if (!focused) FlushPending();
}

void SaveDataSaveScheduler::OnQuit() { FlushPending(); }

void SaveDataSaveScheduler::OnDestroy() {
  // Only the registered writer clears the handle, so a replaced one leaves its successor in place.
  if (_instance.get() == this) _instance.Reset();
}
