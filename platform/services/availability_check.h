// The stand-in of the check whether the cloud services can run on this device. Answers on a
// worker thread and hands the answer over through the executor given at construction.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/services/background_queue.h"
#include "platform/services/executor.h"
#include "platform/services/task_outcome.h"

namespace platform {

// The check's answer; 0 means available.
enum class AvailabilityStatus : std::int32_t {
  Available = 0,
  ServicesDisabled,  ///< the services are switched off on the device
  ServicesDamaged,   ///< the installed services are damaged
  ServicesMissing,   ///< the services are not installed
  AccessDenied,      ///< the app may not use them
  ServicesOutdated,  ///< too old: an update is needed
  ServicesUpdating,  ///< an update is running
  UnknownProblem,    ///< any other reason
};

// The status's name, as logs print it ("Available", "ServicesMissing"...).
const char* AvailabilityStatusName(AvailabilityStatus status);

struct AvailabilityResult {
  TaskOutcome outcome;                                        ///< Faulted when the check itself failed
  AvailabilityStatus status = AvailabilityStatus::Available;  ///< meaningful when completed
};

// What the next checks answer, for tests.
struct AvailabilityScript {
  AvailabilityStatus status = AvailabilityStatus::Available;  ///< the answer of a completed check
  bool faulted = false;                                       ///< the check fails instead of answering
  std::string faultMessage = "availability check failed";     ///< the text of that failure
};

class AvailabilityCheck {
 public:
  using Callback = std::function<void(const AvailabilityResult& result)>;

  explicit AvailabilityCheck(Executor handBack, AvailabilityScript script = {});
  // Answers still pending are handed over before the worker stops.
  ~AvailabilityCheck();

  // Starts a check; `done` runs through the executor with the answer.
  void CheckAvailability(Callback done);

  void SetScript(AvailabilityScript script);

 private:
  Executor handBack_;
  std::mutex mutex_;
  AvailabilityScript script_;
  BackgroundQueue<std::function<void()>> queue_;  // last: its worker uses everything above
};

}  // namespace platform
