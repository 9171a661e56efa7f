#pragma once
// Which language the program speaks on Windows: by the user's UI languages,
// under the rule every build follows.

#include "shared/Language.h"

namespace vintrel::win32 {

TLanguage WindowsLanguage();

}  // namespace vintrel::win32
