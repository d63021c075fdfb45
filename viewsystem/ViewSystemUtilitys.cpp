/*
 * Works out page timing as the longest delay or duration among a page's parts, and builds or
 * reuses the canvas root a page sits under. The page roots and the platform are static members and
 * the layer numbers a function-level static map, so this state is shared by every caller and
 * outlives a single world. ClearRectTransformCache empties only the page roots. The remaining
 * functions resolve names: a component through the type registry, and an engine property reduced
 * to its plain form.
 */
#include "viewsystem/ViewSystemUtilitys.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/Utility/Utility.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIReflection.h"
#include "viewsystem/SafePadding.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewSystemLog.h"

namespace ZelkorGames::ViewSystem {

// Overwrites a value given to SetPlatform only on Android and iOS; elsewhere that value is
// returned unchanged.
PlatformOption ViewSystemUtilitys::SetupPlatformDefine() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android: _platform = PlatformOption::Android; break;
        case engine::RuntimePlatform::IPhonePlayer: _platform = PlatformOption::iOS; break;
        default: break;  // other platforms keep what they had
    }
    return _platform;
}

// Takes the longest delay, not the sum: 0.2 and 0.5 give 0.5. Starting from zero means an empty
// list or only negative delays give 0, and null items are skipped silently.
float ViewSystemUtilitys::CalculateDelayInTime(const std::vector<const ViewPageItem*>& items) {
    float d = 0.f;
    for (auto* i : items)
        if (i) d = std::max(d, i->delayIn);
    return d;
}

float ViewSystemUtilitys::CalculateDelayOutTime(const std::vector<const ViewPageItem*>& items) {
    float d = 0.f;
    for (auto* i : items)
        if (i) d = std::max(d, i->delayOut);
    return d;
}

float ViewSystemUtilitys::CalculateOnShowDuration(const std::vector<ViewElement*>& elements, float maxClampTime) {
    float d = 0.f;
    for (ViewElement* ve : elements) {
        if (!ve) {
            ViewSystemLog::LogError("One or more ViewElement is null in the page trying to Show, ignore the item.");
            continue;
        }
        d = std::max(d, ve->GetInDuration());
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With the limit at 1, durations of 0.4 and 2.5 give 1; a limit of -1 gives 0.
    return std::clamp(d, 0.f, std::max(0.f, maxClampTime));
}

float ViewSystemUtilitys::CalculateOnLeaveDuration(const std::vector<ViewElement*>& elements, float maxClampTime) {
    float d = 0.f;
    for (ViewElement* ve : elements) {
        if (!ve) {
            ViewSystemLog::LogError("One or more ViewElement is null in the page trying to Leave, ignore the item.");
            continue;
        }
        d = std::max(d, ve->GetOutDuration());
    }
    return std::clamp(d, 0.f, std::max(0.f, maxClampTime));
}

// Every full page gets the same name, "Page_FullPage", so full pages share one cache key, while
// other pages are keyed by their own name.
std::string ViewSystemUtilitys::GetPageRootName(const ViewPage& viewPage) {
    return "Page_" + (viewPage.viewPageType == ViewPageType::FullPage ? std::string("FullPage") : viewPage.name);
}

int ViewSystemUtilitys::LayerNameToLayer(const std::string& name) {
    static std::map<std::string, int> layers{{"Default", 0}, {"UI", 5}};
    auto it = layers.find(name);
    if (it != layers.end()) return it->second;
    // Counts the two built-in entries, so the first unknown name gets 8 + 2 = 10 and the next 11.
    // The size is read before the insertion below, which would otherwise shift the number by one.
    int next = 8 + static_cast<int>(layers.size());
    layers[name] = next;
    return next;
}

ViewSystemUtilitys::PageRootWrapper ViewSystemUtilitys::CreatePageTransform(const std::string& name, engine::Transform* canvasRoot,
                                                                           int sortingOrder, const std::string& layerName) {
    // A usable cached root gets only its sorting refreshed; canvasRoot and layerName have no
    // effect on this path. An entry that fails valid() falls through and is rebuilt.
    if (auto it = runtimeRectTransformCache.find(name); it != runtimeRectTransformCache.end() && it->second.valid()) {
        it->second.canvas->overrideSorting = true;
        it->second.canvas->sortingOrder = sortingOrder;
        return it->second;
    }
    // Without a canvas root the object is created in the current world and has no parent.
    engine::World& world = canvasRoot ? canvasRoot->gameObject()->world() : engine::World::Current();
    engine::GameObject* go = world.CreateGameObject(name);
    go->SetLayer(LayerNameToLayer(layerName));
    auto* rt = engine::ui::EnsureRectTransform(*go);
    rt->SetParent(canvasRoot, false);
    rt->SetLocalScale({1.f, 1.f, 1.f});
    // Anchors on opposite corners with a zero size delta stretch the root over its whole parent.
    rt->SetAnchorMin({0.f, 0.f});
    rt->SetAnchorMax({1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    rt->SetAnchoredPosition3D({0.f, 0.f, 0.f});
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    auto* padding = go->AddComponent<SafePadding>();
    auto* raycaster = go->AddComponent<engine::ui::GraphicRaycaster>();
    PageRootWrapper w{engine::Ref<engine::ui::RectTransform>(rt), engine::Ref<engine::ui::Canvas>(canvas),
                      engine::Ref<engine::ui::GraphicRaycaster>(raycaster), engine::Ref<SafePadding>(padding)};
    // Assigning through the index also replaces an entry that was found but no longer valid.
    runtimeRectTransformCache[name] = w;
    return w;
}

engine::Component* ViewSystemUtilitys::GetComponent(engine::Component* target, const std::string& type) {
    // Runs before the name lookup so that UI types are registered by the time GetType searches for
    // them.
    engine::ui::RegisterUITypes();
    if (!target) return nullptr;
    if (type == "engine::GameObject") throw std::invalid_argument("GetComponent cannot look up the scene-object type itself");
    const engine::reflect::TypeInfo* want = GameSystem::Utility::GetType(type);
    if (!want) return nullptr;
    for (auto& c : target->gameObject()->components()) {
        if (!c->IsAlive()) continue;
        engine::reflect::Instance inst = engine::reflect::TypeRegistry::Global().Of(c.get());
        // IsA also accepts derived types, so the first live match in component order wins, even if
        // a later one has exactly the requested type.
        if (inst && inst.type->IsA(*want)) return c.get();
    }
    return nullptr;
}

std::string ViewSystemUtilitys::ParseEngineProperty(const std::string& ori) {
    std::string lower;
    for (char c : ori) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The order of these checks decides names holding several of the words: "m_SpriteMaterial"
    // gives "material", not "sprite".
    if (lower.find("material") != std::string::npos) return "material";
    if (lower.find("sprite") != std::string::npos) return "sprite";
    if (lower.find("active") != std::string::npos) return "active";
    std::string out;
    for (std::size_t i = 0; i < ori.size(); ++i) {
        if (ori[i] == 'm' && i + 1 < ori.size() && ori[i + 1] == '_') {
            // Together with the loop's own increment this skips both characters of "m_".
            ++i;
            continue;
        }
        out += ori[i];
    }
    // Only the first letter is lowered, so "m_FontSize" becomes "fontSize". The check covers input
    // such as "m_", which leaves nothing.
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace ZelkorGames::ViewSystem
