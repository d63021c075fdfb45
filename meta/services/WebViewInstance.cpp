/*
 * Replaces the page on show: the previous view's object is destroyed first, then a new child
 * object gets a web view, which is laid out over the whole screen before it loads the address and
 * is shown.
 */
#include "meta/services/WebViewInstance.h"

#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "platform/web/WebView.h"

void WebViewInstance::ShowWeb(const std::string& url) {
    // Before the first page the reference is empty and there is nothing to destroy.
    if (auto* old = webView.get()) gameObject()->world().DestroyImmediate(old->gameObject());
    // The view lives on an object of its own below the instance, so destroying it leaves the instance.
    engine::GameObject* host = gameObject()->world().CreateGameObject("WebView", transform());
    auto* view = host->AddComponent<platform::WebView>();
    webView = engine::Ref<platform::WebView>(view);
    view->frame = {0.f, 0.f, static_cast<float>(engine::ui::Screen::width()), static_cast<float>(engine::ui::Screen::height())};
    view->toolbarShown = true;
    view->toolbarAnimated = false;
    view->toolbarOnTop = true;
    view->adjustInsets = true;
    view->toolbarTintColor = {0.6328125f, 0.f, 1.f, 1.f};
    view->toolbarTextColor = {1.f, 1.f, 1.f, 1.f};
    view->UpdateFrame(view->frame);
    view->Load(url);
    view->Show(0.4f);
}
