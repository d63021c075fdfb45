/*
 * On each update, asks the native plugin for the connection, turns the answer into a colour and a
 * text with the stateless Describe, and writes them to the first two children.
 */
#include "meta/devtools/NetworkCheckExample.h"
#if defined(TUNEWAY_DEVELOPER)

#include "engine/ui/Image.h"
#include "platform/PlatformServices.h"
#include "platform/native/NativePlugin.h"

NetworkCheckExample::Status NetworkCheckExample::Describe(bool online, bool wifi, bool mobile) {
    // Offline wins over the other two flags, and both together must be tested before either alone.
    if (!online) return {{1.f, 0.f, 0.f, 1.f}, "Offline"};
    if (wifi && mobile) return {{0.f, 1.f, 1.f, 1.f}, "Online Wifi Online Mobile"};
    if (wifi) return {{0.f, 1.f, 0.f, 1.f}, "Online Wifi "};
    if (mobile) return {{0.f, 0.f, 1.f, 1.f}, "Online Mobile"};
    return {{1.f, 0.f, 0.f, 1.f}, ""};
}

void NetworkCheckExample::Update() {
    const platform::NativePlugin* plugin = platform::PlatformServices::Native();
    // Without a plugin the device counts as offline.
    const platform::Connectivity c = plugin ? plugin->GetConnectivity() : platform::Connectivity{false, false, false};
    const Status s = Describe(c.online, c.wifi, c.mobile);
    // A missing child or component is skipped.
    if (transform()->childCount() > 0)
        if (auto* light = transform()->GetChild(0)->GetComponent<engine::ui::Image>()) light->SetColor(s.color);
    if (transform()->childCount() > 1)
        if (auto* label = transform()->GetChild(1)->GetComponent<engine::ui::Text>()) label->SetText(s.text);
}

#endif
