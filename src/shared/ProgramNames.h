#pragma once
// The program's names and version, the same for the window program, its
// settings store and the filter.

#include "shared/Version.h"

namespace vintrel {

inline constexpr const char* kApplicationTitle = "Vintrel";
inline constexpr const char* kOrganisationName = "Oskaby";
inline constexpr const char* kApplicationVersion = VINTREL_VERSION;

}  // namespace vintrel
