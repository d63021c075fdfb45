/*
 * Reads key and path pairs from the template, then on waking resolves each path from this object
 * and stores the result in the linker under its key.
 */
#include "ui/common/UI_LinkByPath.h"

#include <nlohmann/json.hpp>

#include "game/play/ReferenceLinker.h"
#include "ui/common/ScreenFields.h"

void UI_LinkByPath::Configure(const nlohmann::json& fields) {
    auto it = fields.find("links");
    if (it == fields.end() || !it->is_object()) return;
    for (const auto& [key, path] : it->items())
        if (path.is_string()) links[key] = path.get<std::string>();
}

void UI_LinkByPath::Awake() {
    auto* linker = GetComponent<ReferenceLinker>();
    // Adds a linker when the object has none, so the template needs only this component.
    if (!linker) linker = gameObject()->AddComponent<ReferenceLinker>();
    for (const auto& [key, path] : links) ReferenceLinker::ArrayDictionary::Set(linker->data, key, ScreenPaths::FindObject(*this, path));
}
