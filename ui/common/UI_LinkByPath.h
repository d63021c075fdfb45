#pragma once
// Fills the reference linker on its object with parts of its own tree, by key and path, when the copy wakes
// (templates can't point a linker's links at a copy's own parts).
#include <map>
#include <string>

#include "engine/core/GameObject.h"

class UI_LinkByPath : public engine::Cloneable<UI_LinkByPath> {
public:
    std::map<std::string, std::string> links;
    void Awake() override;
    // Template: "links": {"Text": "Label", "Button": ""}.
    void Configure(const nlohmann::json& fields) override;
};
