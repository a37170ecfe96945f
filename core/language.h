// The translation languages in table-column order; en is the fallback.
#pragma once

#include <cstdint>

enum class Language : std::int32_t { ko = 0, en = 1, fr = 2, es = 3, zh_CN = 4, zh_TW = 5, ja = 6, vi = 7, id = 8, pt_BR = 9 };
