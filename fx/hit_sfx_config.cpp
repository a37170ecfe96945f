/*
 * Registers the hit-sound table with the platform as a data asset.
 */
#include "fx/hit_sfx_config.h"

PLATFORM_REGISTER_DATA_ASSET(HitSfxConfig)
