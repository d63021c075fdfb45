#include "viewsystem/ViewRuntimeOverride.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "framework/Utility/Utility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIReflection.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewSystemLog.h"
#include "viewsystem/ViewSystemUtilitys.h"

namespace ZelkorGames::ViewSystem {

using engine::reflect::Instance;
using engine::reflect::MakeObjectRef;
using engine::reflect::ObjectRef;
using engine::reflect::TypeInfo;
using engine::reflect::TypeRegistry;
using engine::reflect::Value;

namespace {

Instance InstanceOf(const ObjectRef& ref) {
    void* p = ref.get();
    if (!p || !ref.type) return {};
    const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(*ref.type));
    return t ? Instance{p, t} : Instance{};
}

engine::Object* AsObject(const ObjectRef& ref) {
    Instance inst = InstanceOf(ref);
    const TypeInfo* objectType = TypeRegistry::Global().Find<engine::Object>();
    if (!inst || !objectType) return nullptr;
    return static_cast<engine::Object*>(inst.type->UpCast(inst.ptr, *objectType));
}

// Member by the access rule: a field of that name, else for engine types a property of the converted name.
std::pair<const engine::reflect::MemberInfo*, void*> FindMember(const Instance& inst, const std::string& name) {
    auto found = inst.type->FindField(inst.ptr, name);
    if (found.first) return found;
    if (inst.type->fullName().find("engine::") != std::string::npos)
        return inst.type->FindProperty(inst.ptr, ViewSystemUtilitys::ParseEngineProperty(name));
    return {nullptr, nullptr};
}

std::pair<const engine::reflect::EventInfo*, void*> FindEventMember(const Instance& inst, const std::string& name) {
    auto found = inst.type->FindEvent(inst.ptr, name);
    if (found.first) return found;
    if (inst.type->fullName().find("engine::") != std::string::npos)
        return inst.type->FindEvent(inst.ptr, ViewSystemUtilitys::ParseEngineProperty(name));
    return {nullptr, nullptr};
}

std::string ElementName(const ViewRuntimeOverride& o) { return o.gameObject() ? o.gameObject()->name() : std::string(); }

}  // namespace

ViewRuntimeOverride::~ViewRuntimeOverride() { *alive_ = false; }

void ViewRuntimeOverride::OnDestroy() {
    *alive_ = false;
    for (auto& [key, e] : cachedRuntimeEvent)
        if (e.unsubscribe && e.component) e.unsubscribe();
    cachedRuntimeEvent.clear();
}

bool ViewRuntimeOverride::SetPropertyValue(const ObjectRef& inObj, const std::string& fieldName, const Value& newValue) {
    engine::ui::RegisterUITypes();
    Instance inst = InstanceOf(inObj);
    if (!inst) return false;
    if (auto* go = dynamic_cast<engine::GameObject*>(AsObject(inObj)); go && fieldName == "m_IsActive") {
        if (auto b = engine::reflect::ConvertTo(newValue, engine::reflect::ValueKind::Bool)) go->SetActive(std::get<bool>(*b));
        return true;
    }
    auto [member, at] = FindMember(inst, fieldName);
    if (!member) return false;  // a member in neither form is skipped
    if (!member->set(at, newValue)) {
        ViewSystemLog::LogError("Value of " + fieldName + " on " + inst.type->fullName() + " does not fit its type");
        return false;
    }
    return true;
}

Value ViewRuntimeOverride::GetPropertyValue(const ObjectRef& inObj, const std::string& fieldName) {
    engine::ui::RegisterUITypes();
    Instance inst = InstanceOf(inObj);
    if (!inst) return {};
    if (auto* go = dynamic_cast<engine::GameObject*>(AsObject(inObj)); go && fieldName == "m_IsActive") return go->activeSelf();
    auto [member, at] = FindMember(inst, fieldName);
    return member ? member->get(at) : Value{};
}

engine::Transform* ViewRuntimeOverride::GetTransform(const std::string& targetTransformPath) {
    if (targetTransformPath.empty()) return transform();
    return transform()->Find(targetTransformPath);
}

std::pair<std::string, ObjectRef> ViewRuntimeOverride::GetCachedComponent(engine::Transform* targetTansform,
                                                                          const std::string& targetTransformPath,
                                                                          const std::string& targetComponentType) {
    std::string key = targetTransformPath + "#" + targetComponentType;
    if (auto it = cachedComponent.find(key); it != cachedComponent.end()) return {key, it->second};
    ObjectRef result;
    if (targetTansform) {
        if (targetComponentType == "engine::GameObject") {
            result = MakeObjectRef(targetTansform->gameObject());
        } else if (engine::Component* c = ViewSystemUtilitys::GetComponent(targetTansform, targetComponentType)) {
            result = MakeObjectRef(c);
        }
    }
    if (!result)
        ViewSystemLog::LogError("Component " + targetComponentType + " cannot be found on " + ElementName(*this) + " at path [" +
                                    targetTransformPath + "]",
                                this);
    cachedComponent[key] = result;
    return {key, result};
}

void ViewRuntimeOverride::ApplyOverride(const std::vector<ViewElementPropertyOverrideData>& overrideDatas) {
    requireSetDirtyTarget.clear();
    for (const auto& entry : overrideDatas) {
        engine::Transform* target = GetTransform(entry.targetTransformPath);
        if (!target) {
            ViewSystemLog::LogError("Target object cannot be found on " + ElementName(*this) + " at path [" + entry.targetTransformPath + "]", this);
            continue;
        }
        auto [componentKey, obj] = GetCachedComponent(target, entry.targetTransformPath, entry.targetComponentType);
        if (!obj) {
            ViewSystemLog::LogError("Target Component cannot be found [" + entry.targetComponentType + "]", this);
            continue;
        }
        std::string memberKey = componentKey + "#" + entry.targetPropertyName;
        if (!templateDefaultFields.count(memberKey))
            templateDefaultFields[memberKey] = {GetPropertyValue(obj, entry.targetPropertyName), componentKey, entry.targetPropertyName};
        currentModifiedField.push_back(memberKey);
        SetPropertyValue(obj, entry.targetPropertyName, entry.Value.GetValue());
        if (entry.Value.s_Type == PropertyOverride::S_Type::_color) {
            engine::Object* o = AsObject(obj);
            if (auto* g = dynamic_cast<engine::ui::Graphic*>(o)) requireSetDirtyTarget.emplace_back(g);
            else if (auto* effect = dynamic_cast<engine::ui::BaseMeshEffect*>(o); effect && effect->graphic())
                requireSetDirtyTarget.emplace_back(effect->graphic());
        }
    }
    for (auto& r : requireSetDirtyTarget)
        if (engine::ui::Graphic* g = r.get()) g->SetAllDirty();
}

void ViewRuntimeOverride::ResetToDefaultValues() {
    for (const auto& key : currentModifiedField) {
        auto it = templateDefaultFields.find(key);
        if (it == templateDefaultFields.end()) continue;
        auto comp = cachedComponent.find(it->second.id);
        if (comp == cachedComponent.end()) continue;
        SetPropertyValue(comp->second, it->second.field, it->second.defaultValue);
    }
    currentModifiedField.clear();
}

void ViewRuntimeOverride::ClearAllEvent() { currentEventDelegates.clear(); }

ViewRuntimeOverride::EventDelegate ViewRuntimeOverride::CreateOpenDelegate(const std::string& method, const ObjectRef& target) {
    Instance inst = InstanceOf(target);
    if (!inst) throw std::runtime_error("the target instance is gone");
    auto [m, at] = inst.type->FindMethod(inst.ptr, method);
    if (!m) throw std::runtime_error("no method " + method + " on " + inst.type->fullName());
    if (m->parameters.size() != 1 || m->parameters[0] != engine::reflect::ValueKind::Object)
        throw std::runtime_error("method " + method + " of " + inst.type->fullName() + " does not take one component");
    (void)at;
    ObjectRef weak = target;
    std::string name = m->name;
    return [weak, name](engine::Component* selectable) {
        Instance live = InstanceOf(weak);
        if (!live) return;
        auto [found, self] = live.type->FindMethod(live.ptr, name);
        if (found) found->invoke(self, {Value(MakeObjectRef(selectable))});
    };
}

ObjectRef ViewRuntimeOverride::GenerateScriptInstance(const TypeInfo& type) {
    engine::World& world = gameObject()->world();
    engine::GameObject* host = world.Find(GeneratedScriptInstanceObjectName);
    if (!host) host = world.CreateGameObject(GeneratedScriptInstanceObjectName);
    const TypeInfo* componentType = TypeRegistry::Global().Find<engine::Component>();
    if (!type.CanCreate() || !componentType || !type.IsA(*componentType))
        throw std::runtime_error(type.fullName() + " cannot be made as a component");
    void* raw = type.CreateRaw();
    auto* c = static_cast<engine::Component*>(type.UpCast(raw, *componentType));
    host->AttachComponent(std::unique_ptr<engine::Component>(c));
    return MakeObjectRef(c);
}

void ViewRuntimeOverride::SetEvent(const std::vector<ViewElementEventData>& eventDatas) {
    engine::ui::RegisterUITypes();
    currentEventDatas = eventDatas;
    for (const auto& entry : eventDatas) {
        engine::Transform* target = GetTransform(entry.targetTransformPath);
        if (!target) {
            ViewSystemLog::LogError("Target object cannot be found on " + ElementName(*this) + " at path [" + entry.targetTransformPath + "]", this);
            continue;
        }
        std::string bindingKey = entry.scriptName + ";" + entry.methodName;
        std::string eventKey = entry.targetTransformPath + ";" + entry.targetComponentType + ";" + entry.targetPropertyName + ";" + bindingKey;
        if (!cachedRuntimeEvent.count(eventKey)) {
            auto [componentKey, obj] = GetCachedComponent(target, entry.targetTransformPath, entry.targetComponentType);
            EventRuntimeDatas data{obj, {}};
            if (Instance inst = InstanceOf(obj)) {
                auto [ev, at] = FindEventMember(inst, entry.targetPropertyName);
                if (ev && ev->parameterCount == 0 && ev->subscribe) {
                    std::weak_ptr<bool> alive = alive_;
                    ViewRuntimeOverride* self = this;
                    data.unsubscribe = ev->subscribe(at, [alive, self, bindingKey] {
                        if (auto a = alive.lock(); a && *a) self->EventHandler(bindingKey);
                    });
                }
            }
            cachedRuntimeEvent[eventKey] = std::move(data);
        }
        auto cached = cachedDelegate.find(bindingKey);
        // A binding whose script instance has gone (a scene reload) is made again.
        if (cached == cachedDelegate.end() || (!cached->second.empty && !cached->second.target.get())) {
            Binding binding;
            try {
                const TypeInfo* script = GameSystem::Utility::GetType(entry.scriptName);
                if (!script) throw std::runtime_error("type " + entry.scriptName + " not found");
                ObjectRef instance;
                const TypeInfo* componentType = TypeRegistry::Global().Find<engine::Component>();
                for (auto* c : gameObject()->world().FindObjectsOfType<engine::Component>()) {
                    Instance ci = TypeRegistry::Global().Of(c);
                    if (ci && componentType && ci.type->IsA(*script)) {
                        instance = MakeObjectRef(c);
                        break;
                    }
                }
                if (!instance) instance = GenerateScriptInstance(*script);
                binding.call = CreateOpenDelegate(entry.methodName, instance);
                binding.target = instance;
                binding.empty = false;
            } catch (const std::exception& e) {
                ViewSystemLog::LogError(std::string("Create event delegate faild, make sure the method or the instance is exinst. Exception:") + e.what(), this);
            }
            cached = cachedDelegate.insert_or_assign(bindingKey, binding).first;
        }
        currentEventDelegates[bindingKey] = cached->second;
        currentComponent = cachedRuntimeEvent[eventKey].component;
    }
}

void ViewRuntimeOverride::EventHandler(const std::string& key) {
    ViewControllerBase* vc = ViewElement::viewController.get();
    if (vc && vc->IsPageTransition()) {
        ViewSystemLog::LogWarning("The page is in transition, event will not fire!", this);
        return;
    }
    auto it = currentEventDelegates.find(key);
    if (it == currentEventDelegates.end() || it->second.empty || !it->second.call) return;
    engine::Object* o = AsObject(currentComponent);
    it->second.call(dynamic_cast<engine::Component*>(o));
}

void ViewRuntimeOverride::ApplyNavigation(const std::vector<ViewElementNavigationData>& navigationDatas) {
    for (const auto& entry : navigationDatas) {
        engine::Transform* target = GetTransform(entry.targetTransformPath);
        if (!target) {
            ViewSystemLog::LogError("Target object cannot be found on " + ElementName(*this) + " at path [" + entry.targetTransformPath + "]", this);
            continue;
        }
        auto [key, obj] = GetCachedComponent(target, entry.targetTransformPath, entry.targetComponentType);
        if (!obj) continue;
        // The navigation value is a toolkit struct, written straight through the control.
        auto* selectable = dynamic_cast<engine::ui::Selectable*>(AsObject(obj));
        std::string member = ViewSystemUtilitys::ParseEngineProperty(entry.targetPropertyName);
        if (selectable && member == "navigation") selectable->SetNavigation(entry.navigation());
    }
}

void ViewRuntimeOverride::DisableNavigation() {
    lastNavigationDatas.clear();
    for (auto* s : gameObject()->GetComponentsInChildren<engine::ui::Selectable>(false)) {
        engine::ui::Navigation n = s->navigation();
        lastNavigationDatas[s->GetInstanceID()] = n.mode;
        n.mode = engine::ui::Navigation::Mode::None;
        s->SetNavigation(n);
    }
}

void ViewRuntimeOverride::RevertToLastNavigation() {
    for (auto* s : gameObject()->GetComponentsInChildren<engine::ui::Selectable>(false)) {
        auto it = lastNavigationDatas.find(s->GetInstanceID());
        if (it == lastNavigationDatas.end()) continue;
        engine::ui::Navigation n = s->navigation();
        n.mode = it->second;
        s->SetNavigation(n);
    }
}

}  // namespace ZelkorGames::ViewSystem
