#pragma once
// Applies a page item's stored overrides, event bindings and navigation modes to an element by names:
// component type, member and method names are looked up in the type registry. The template's own value of
// every member it changes is recorded once, so reverting always returns to the template's look.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Navigation.h"
#include "viewsystem/ViewSystemSaveData.h"

namespace ZelkorGames::ViewSystem {

class ViewRuntimeOverride : public engine::Cloneable<ViewRuntimeOverride> {
public:
    static constexpr const char* GeneratedScriptInstanceObjectName = "Generated_ViewSystem";
    // A bound method: takes the component the event belongs to.
    using EventDelegate = std::function<void(engine::Component*)>;

    struct EventRuntimeDatas {
        engine::reflect::ObjectRef component;
        engine::reflect::Unsubscribe unsubscribe;
    };
    struct TemplateDefaultField {
        engine::reflect::Value defaultValue;
        std::string id;
        std::string field;
    };

    ViewRuntimeOverride() = default;
    ViewRuntimeOverride(const ViewRuntimeOverride& o) : engine::Cloneable<ViewRuntimeOverride>(o) {}
    ~ViewRuntimeOverride() override;

    void ApplyOverride(const std::vector<ViewElementPropertyOverrideData>& overrideDatas);
    void ResetToDefaultValues();
    void SetEvent(const std::vector<ViewElementEventData>& eventDatas);
    void ClearAllEvent();
    void EventHandler(const std::string& key);
    void ApplyNavigation(const std::vector<ViewElementNavigationData>& navigationDatas);
    void DisableNavigation();
    void RevertToLastNavigation();

    engine::Transform* GetTransform(const std::string& targetTransformPath);
    // (component key, the object or none); the lookup is made once per key, misses included.
    std::pair<std::string, engine::reflect::ObjectRef> GetCachedComponent(engine::Transform* targetTansform,
                                                                          const std::string& targetTransformPath,
                                                                          const std::string& targetComponentType);

    static bool SetPropertyValue(const engine::reflect::ObjectRef& inObj, const std::string& fieldName,
                                 const engine::reflect::Value& newValue);
    static engine::reflect::Value GetPropertyValue(const engine::reflect::ObjectRef& inObj, const std::string& fieldName);
    // Binds the named method (letter case ignored) of the target; throws std::runtime_error when it cannot.
    static EventDelegate CreateOpenDelegate(const std::string& method, const engine::reflect::ObjectRef& target);
    engine::reflect::ObjectRef GenerateScriptInstance(const engine::reflect::TypeInfo& type);

    // The shared binding cache (script and method), for the whole run; bindings hold their targets weakly.
    static void ClearDelegateCache() { cachedDelegate.clear(); }

    void OnDestroy() override;

private:
    std::map<int, engine::ui::Navigation::Mode> lastNavigationDatas;
    std::vector<ViewElementEventData> currentEventDatas;
    struct Binding {
        EventDelegate call;
        engine::reflect::ObjectRef target;
        bool empty = true;
    };
    static inline std::map<std::string, Binding> cachedDelegate;
    std::map<std::string, EventRuntimeDatas> cachedRuntimeEvent;
    std::map<std::string, Binding> currentEventDelegates;
    engine::reflect::ObjectRef currentComponent;
    std::map<std::string, engine::reflect::ObjectRef> cachedComponent;
    std::vector<engine::Ref<engine::ui::Graphic>> requireSetDirtyTarget;
    std::vector<std::string> currentModifiedField;
    std::map<std::string, TemplateDefaultField> templateDefaultFields;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};


}  // namespace ZelkorGames::ViewSystem
