#pragma once
// The program's names and version, the same for the window program, its
// settings store and the filter.

#include "shared/Version.h"

namespace vintrel {

inline constexpr const char* kApplicationTitle = "Vintrel";
inline constexpr const char* kOrganisationName = VINTREL_ORGANISATION;
inline constexpr const char* kApplicationVersion = VINTREL_VERSION;
// Reverse-DNS from the organisation: the desktop entry's name without ".desktop".
inline constexpr const char* kApplicationId = VINTREL_APP_ID;

}  // namespace vintrel
