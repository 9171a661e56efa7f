#pragma once
// The font configuration, loaded on a thread of its own while the application
// connects to the display. Loading it takes longer than anything else before
// the first window, and the window's first text would otherwise wait for it.

#include <thread>

namespace vintrel {

class TFontConfigPreload {
public:
    TFontConfigPreload();
    ~TFontConfigPreload();
    TFontConfigPreload(const TFontConfigPreload&) = delete;
    TFontConfigPreload& operator=(const TFontConfigPreload&) = delete;

    // Before the first text is measured: Qt, finding no configuration yet,
    // would load a second one beside it.
    void Wait();

private:
    std::thread loader_;
};

}  // namespace vintrel
