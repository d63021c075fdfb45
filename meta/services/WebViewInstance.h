#pragma once
// Shows a web page full screen inside the app: one web view at a time, a new page replaces it.
#include <string>

#include "engine/core/GameObject.h"
#include "framework/Utility/SceneSingleton.h"

namespace platform {
class WebView;
}

class WebViewInstance : public ZelkorGames::SceneSingleton<WebViewInstance> {
public:
    engine::Ref<platform::WebView> webView;
    void ShowWeb(const std::string& url);
};
