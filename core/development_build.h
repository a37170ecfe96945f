// Whether this is a development build (CMake option LINKBATTLE_DEVELOPMENT): only those write
// performance logs and show the developer controls. Release builds carry the telemetry code
// but never start it.
#pragma once

#ifndef LINKBATTLE_DEVELOPMENT
#define LINKBATTLE_DEVELOPMENT 0
#endif

inline constexpr bool kDevelopmentBuild = LINKBATTLE_DEVELOPMENT != 0;
