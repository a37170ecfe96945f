/*
 * Answers each availability check from the script, passing the answer from a worker thread to the
 * executor. The answer is fixed under the mutex when the check is requested, so a later SetScript
 * leaves queued checks as they were.
 */
#include "platform/services/availability_check.h"

namespace platform {

const char* AvailabilityStatusName(AvailabilityStatus status) {
  switch (status) {
    case AvailabilityStatus::Available: return "Available";
    case AvailabilityStatus::ServicesDisabled: return "ServicesDisabled";
    case AvailabilityStatus::ServicesDamaged: return "ServicesDamaged";
    case AvailabilityStatus::ServicesMissing: return "ServicesMissing";
    case AvailabilityStatus::AccessDenied: return "AccessDenied";
    case AvailabilityStatus::ServicesOutdated: return "ServicesOutdated";
    case AvailabilityStatus::ServicesUpdating: return "ServicesUpdating";
    case AvailabilityStatus::UnknownProblem: return "UnknownProblem";
  }
  // Reached only by a number outside the enum, such as 42 cast to it.
  return "UnknownProblem";
}

AvailabilityCheck::AvailabilityCheck(Executor handBack, AvailabilityScript script)
    : handBack_(std::move(handBack)),
      script_(std::move(script)),
      queue_([](std::vector<std::function<void()>>& jobs) {
        for (auto& job : jobs) job();
      }) {}

AvailabilityCheck::~AvailabilityCheck() = default;

void AvailabilityCheck::CheckAvailability(Callback done) {
  AvailabilityResult result;
  {
    std::lock_guard lock(mutex_);
    // A faulted check leaves the status at its default, Available, so a callback has to look at
    // the outcome first.
    if (script_.faulted)
      result.outcome = TaskOutcome::Faulted(script_.faultMessage);
    else
      result.status = script_.status;
  }
  queue_.Post([this, result = std::move(result), done = std::move(done)]() mutable {
    if (done) handBack_([done = std::move(done), result = std::move(result)] { done(result); });
  });
}

void AvailabilityCheck::SetScript(AvailabilityScript script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

}  // namespace platform
