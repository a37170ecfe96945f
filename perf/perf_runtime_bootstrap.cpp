/*
 * Registers the reset hook that clears the boot mark.
 */
#include "perf/perf_runtime_bootstrap.h"

#include "platform/core/reset_hooks.h"

PLATFORM_RESET_HOOK(Velmora::Perf::PerfRuntimeBootstrap::ResetStatics);
