#pragma once
// Static helpers of the view system: page roots made once and cached by name, page timing from the elements'
// durations and delays, the running platform, and component and member lookups by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "viewsystem/ViewSystemSaveData.h"

namespace engine::ui {
class Canvas;
class GraphicRaycaster;
class RectTransform;
}  // namespace engine::ui

namespace ZelkorGames::ViewSystem {

class SafePadding;
class ViewElement;

class ViewSystemUtilitys {
public:
    struct PageRootWrapper {
        engine::Ref<engine::ui::RectTransform> rectTransform;
        engine::Ref<engine::ui::Canvas> canvas;
        engine::Ref<engine::ui::GraphicRaycaster> raycaster;
        engine::Ref<SafePadding> safePadding;
        bool valid() const { return rectTransform && canvas && safePadding; }
    };

    // One live overlay slot.
    struct OverlayPageStatus {
        enum class Transition { None = 0, Show = 1, Leave = 2 };
        ViewPage* viewPage = nullptr;
        ViewState* viewState = nullptr;
        std::shared_ptr<engine::RoutineHandle> pageChangeRoutine;
        Transition transition = Transition::None;
        bool IsTransition() const { return transition != Transition::None; }
        void SetIsTransition(bool on) { transition = on ? Transition::Show : Transition::None; }
    };

    static PlatformOption SetupPlatformDefine();
    static PlatformOption platform() { return _platform; }
    static void SetPlatform(PlatformOption p) { _platform = p; }

    static float CalculateDelayInTime(const std::vector<const ViewPageItem*>& viewPageItems);
    static float CalculateDelayOutTime(const std::vector<const ViewPageItem*>& viewPageItems);
    static float CalculateOnShowDuration(const std::vector<ViewElement*>& viewElements, float maxClampTime = 1.f);
    static float CalculateOnLeaveDuration(const std::vector<ViewElement*>& viewElements, float maxClampTime = 1.f);
    static std::string GetPageRootName(const ViewPage& viewPage);
    static PageRootWrapper CreatePageTransform(const std::string& name, engine::Transform* canvasRoot, int sortingOrder,
                                               const std::string& layerName);
    static void ClearRectTransformCache() { runtimeRectTransformCache.clear(); }

    // The component of the named type on the target's object; none when the type is unknown or missing.
    // Asking for the scene-object type itself throws std::invalid_argument.
    static engine::Component* GetComponent(engine::Component* target, const std::string& type);
    // "m_Color" -> "color"; names holding "material", "sprite" or "active" map to those words.
    static std::string ParseEngineProperty(const std::string& ori);
    // Layer numbers by name; "Default" is 0, other names get the next free number.
    static int LayerNameToLayer(const std::string& name);

private:
    static inline PlatformOption _platform = PlatformOption::Nothing;
    static inline std::map<std::string, PageRootWrapper> runtimeRectTransformCache;
};

using OverlayPageStatus = ViewSystemUtilitys::OverlayPageStatus;

}  // namespace ZelkorGames::ViewSystem
