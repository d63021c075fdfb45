#pragma once
// Template fields of screens. A screen names the parts of its own tree by path ("Panel/Score", "" for its
// own object) and binds them when its copy wakes, so every copy reaches its own parts; plain values (numbers,
// colours, lists) are read from the template's fields as they are.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "viewsystem/ViewSystemSaveData.h"

class ScreenPaths {
public:
    // Keeps the paths of the listed fields that the template gives (a text, or a list of texts).
    void Read(const nlohmann::json& fields, std::initializer_list<const char*> names);
    bool Has(const std::string& name) const { return paths_.count(name) != 0; }

    // Points `out` at the part of the owner's tree that the field names; fields the template does not name
    // keep their value. A path that leads nowhere is logged.
    template <class T>
    void Bind(engine::Component& owner, const std::string& name, engine::Ref<T>& out) const {
        auto it = paths_.find(name);
        if (it == paths_.end() || it->second.empty()) return;
        out = engine::Ref<T>(Find<T>(owner, name, it->second.front()));
    }
    template <class T>
    void BindList(engine::Component& owner, const std::string& name, std::vector<engine::Ref<T>>& out) const {
        auto it = paths_.find(name);
        if (it == paths_.end()) return;
        out.clear();
        for (const std::string& path : it->second) out.emplace_back(Find<T>(owner, name, path));
    }

    static engine::GameObject* FindObject(engine::Component& owner, const std::string& path);

private:
    template <class T>
    static T* Find(engine::Component& owner, const std::string& name, const std::string& path) {
        engine::GameObject* go = FindObject(owner, path);
        T* found = nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>) found = go;
        else if constexpr (std::is_base_of_v<engine::Transform, T>) found = go ? dynamic_cast<T*>(go->transform()) : nullptr;
        else found = go ? go->GetComponent<T>() : nullptr;
        if (!found) Missing(owner, name, path);
        return found;
    }
    static void Missing(engine::Component& owner, const std::string& name, const std::string& path);

    std::map<std::string, std::vector<std::string>> paths_;
};

// Plain template values; a field that is absent or of another kind leaves the value as it is.
namespace screen_fields {
void Read(const nlohmann::json& fields, const char* name, float& out);
void Read(const nlohmann::json& fields, const char* name, int& out);
void Read(const nlohmann::json& fields, const char* name, bool& out);
void Read(const nlohmann::json& fields, const char* name, std::string& out);
void Read(const nlohmann::json& fields, const char* name, engine::Color& out);
void Read(const nlohmann::json& fields, const char* name, engine::Vector3& out);
void Read(const nlohmann::json& fields, const char* name, std::vector<engine::Color>& out);
void Read(const nlohmann::json& fields, const char* name, std::vector<std::string>& out);
// A list of {"path", "component", "property", "type", "value"} entries as a stored set of property overrides
// (type: bool, float, int, color, string, vector3 or vector2); empty when absent.
ZelkorGames::ViewSystem::ViewElementOverride ReadOverride(const nlohmann::json& fields, const char* name);
}  // namespace screen_fields
