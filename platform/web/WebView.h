#pragma once
// Stand-in for the in-app web view: a page shown full screen with a toolbar. On the desktop the page opens
// in the desktop's browser (xdg-open, the address as its one argument, no shell), and only http and https
// addresses; every page asked for is recorded, and nothing opens while opening is off (headless runs, tests).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace platform {

class WebView : public engine::Cloneable<WebView> {
public:
    struct Opened {
        std::string url;
        bool launched = false;
    };

    // The view's settings (kept for what a device would draw).
    engine::Rect frame;
    bool toolbarShown = false;
    bool toolbarAnimated = false;
    bool toolbarOnTop = true;
    bool adjustInsets = true;
    engine::Color toolbarTintColor{1.f, 1.f, 1.f, 1.f};
    engine::Color toolbarTextColor{0.f, 0.f, 0.f, 1.f};
    std::string loadedUrl;
    bool shown = false;

    void UpdateFrame(engine::Rect r) { frame = r; }
    // Keeps the address (unchanged, no read-access address).
    void Load(const std::string& url);
    // Shows the page: in the browser when opening is on and the address is http or https.
    void Show(float duration);

    static bool IsWebAddress(const std::string& url);
    static inline bool opensBrowser = false;
    static const std::vector<Opened>& opened();
    static void ResetRecord();
};

}  // namespace platform
