#pragma once
// UI templates as JSON node trees: each node names its object, its rectangle, its components (by registered type
// name, with field values) and its children. A built template lives outside every scene; Instantiate copies it
// and points references between the template's own objects at the copies.
//
//   {"name": "Btn", "active": true, "layer": 5,
//    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], ...},
//    "components": [{"type": "engine::ui::Image", "fields": {"color": "#FF0000FF"}}],
//    "children": [ ... ]}
//
// Field values: numbers, booleans, strings; vectors as arrays; colours as "#RRGGBBAA" or [r, g, b, a]; enums as a
// member name or a number; object references as {"path": "Child/Sub", "type": "<type>"} inside the template, or
// a string that the asset resolver turns into an object.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"
#include "engine/reflect/Value.h"

namespace engine::ui {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UITemplate {
public:
    // Turns an asset name of a field into an object reference (none when the name is unknown).
    using AssetResolver = std::function<reflect::ObjectRef(const std::string& name)>;

    // Throws TemplateError naming the file and the field.
    static GameObject* Build(World& world, const nlohmann::json& root, const std::string& fileName,
                             const AssetResolver& assets = {});
    static GameObject* Load(World& world, const std::string& path, const AssetResolver& assets = {});
    // A live copy of the template under `parent` (or in the active scene).
    static GameObject* Instantiate(World& world, const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Points references of `copy` that lead into `original`'s tree at their counterparts in `copy`'s.
    static void RemapReferences(const GameObject& original, GameObject& copy);

    // Runs on every template once it is built, so a game can add what all its templates share (such as the
    // press sound of every button) in one place. Replaces the earlier hook; an empty one removes it.
    using BuiltHook = std::function<void(GameObject& root)>;
    static void SetBuiltHook(BuiltHook hook);
};

// Templates by name, loaded once from a folder. Holds them weakly: a template destroyed elsewhere is loaded again.
class TemplateLibrary {
public:
    TemplateLibrary(World& world, std::string folder, UITemplate::AssetResolver assets = {});
    // Stops the reading ahead and waits for its threads.
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Throws TemplateError when the file is missing or bad.
    GameObject* Get(const std::string& name);
    // Starts reading and parsing the named templates' files on worker threads, in this order, so that a later
    // Get of one only builds it (on the calling thread). A bad file still fails at its Get, with the same error.
    void Prefetch(const std::vector<std::string>& names);
    // Adds a template built elsewhere under a name.
    void Add(const std::string& name, GameObject* tmpl) { templates_[name] = Ref<GameObject>(tmpl); }
    void Clear() { templates_.clear(); }

private:
    struct ReadAhead;
    std::string FileOf(const std::string& name) const;

    World& world_;
    std::string folder_;
    UITemplate::AssetResolver assets_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::unique_ptr<ReadAhead> readAhead_;
};

}  // namespace engine::ui
