// The queued save writer: one write of the save root a set time of game time after the last
// queued change, so a run of changes costs one write. Made on first use and kept across scenes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class SaveDataSaveScheduler : public platform::Component {
  PLATFORM_COMPONENT(SaveDataSaveScheduler)

 public:
  // The one writer; made on first use on its own kept object.
  static SaveDataSaveScheduler* Instance();
  // (Re)starts the timed write; 0 writes at once.
  void Queue(float delaySeconds);
  bool HasPendingWrite() const { return _co.IsRunning(); }

 protected:
  void OnDestroy() override;
  // A pending write is not left to die with the process: it is written when the app is paused,
  // loses focus or quits.
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;

 private:
  platform::Routine TimedWrite(float delaySeconds);
  void FlushPending();

  static platform::Handle<SaveDataSaveScheduler> _instance;
  platform::RoutineHandle _co;
};
