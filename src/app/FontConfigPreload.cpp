#include "app/FontConfigPreload.h"

#include <system_error>

#if VINTREL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace vintrel {

TFontConfigPreload::TFontConfigPreload()
{
#if VINTREL_HAVE_FONTCONFIG
    try {
        loader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt loads the configuration itself when it needs it.
    }
#endif
}

TFontConfigPreload::~TFontConfigPreload()
{
    Wait();
}

void TFontConfigPreload::Wait()
{
    if (loader_.joinable())
        loader_.join();
}

}  // namespace vintrel
