// Conversion between UTC and the device's local time, in the time zone of the process
// (the TZ environment variable, else the system zone). The zone is read again on every call,
// so a test may change TZ between calls.
#pragma once

#include "platform/system/date_time.h"

namespace platform {

// The local wall-clock time of an instant, marked Local. A time not marked UTC is returned as it
// is, marked Local.
DateTime ToLocalTime(DateTime t);
// The UTC instant of a time; a time not marked UTC (unspecified counts as local) is read as a
// local wall-clock time. Marked Utc.
DateTime ToUniversalTime(DateTime t);

}  // namespace platform
