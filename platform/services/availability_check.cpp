#include "platform/services/availability_check.h"

namespace platform {

const char* AvailabilityStatusName(AvailabilityStatus status) {
  switch (status) {
    case AvailabilityStatus::Available: return "Available";
    case AvailabilityStatus::UnavailableDisabled: return "UnavailableDisabled";
    case AvailabilityStatus::UnavailableInvalid: return "UnavailableInvalid";
    case AvailabilityStatus::UnavailableMissing: return "UnavailableMissing";
    case AvailabilityStatus::UnavailablePermission: return "UnavailablePermission";
    case AvailabilityStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case AvailabilityStatus::UnavailableUpdating: return "UnavailableUpdating";
    case AvailabilityStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AvailabilityCheck::AvailabilityCheck(Executor handBack, AvailabilityScript script)
    : handBack_(std::move(handBack)),
      script_(std::move(script)),
      queue_([](std::vector<std::function<void()>>& jobs) {
        for (auto& job : jobs) job();
      }) {}

AvailabilityCheck::~AvailabilityCheck() = default;

void AvailabilityCheck::CheckAndFixDependencies(Callback done) {
  AvailabilityResult result;
  {
    std::lock_guard lock(mutex_);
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
