#pragma once
// Marks that tell the data-editing tool how data assets and their members show as nodes in its tree view. They
// carry information for that tool only; nothing reads them at run time. Registered members carry them through
// engine::reflect (TypeBuilder::With, TypeBuilder::Marked).
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Attribute.h"

namespace PelmarCollections::DataEditor {

class NodeActionAttribute : public engine::reflect::Attribute {
public:
    NodeActionAttribute() = default;
    explicit NodeActionAttribute(std::string actionName) : actionName(std::move(actionName)) {}
    std::string actionName;
    std::string iconName;
    std::vector<std::string> userTags;
};

class NodeColorTagAttribute : public engine::reflect::Attribute {};
class NodeDescriptionAttribute : public engine::reflect::Attribute {};
class NodeElementAttribute : public engine::reflect::Attribute {};

class NodeGroupedElementAttribute : public engine::reflect::Attribute {
public:
    NodeGroupedElementAttribute(std::string displayName, bool findTree, bool hideIfEmpty)
        : findTree(findTree), hideIfEmpty(hideIfEmpty), displayName(std::move(displayName)) {}
    bool findTree;
    bool hideIfEmpty;
    std::string displayName;
};

class NodeIconAttribute : public engine::reflect::Attribute {};
class NodeTitleAttribute : public engine::reflect::Attribute {};

class OpenWithPelmarDataEditorAttribute : public engine::reflect::Attribute {
public:
    explicit OpenWithPelmarDataEditorAttribute(bool openWithDataEditor) : openWithDataEditor_(openWithDataEditor) {}
    bool openWithDataEditor() const { return openWithDataEditor_; }

private:
    bool openWithDataEditor_;
};

namespace Editor {

class NodeOnDoubleClickAttribute : public engine::reflect::Attribute {
public:
    std::vector<std::string> userTags;
};

class NodeOnSelectedAttribute : public engine::reflect::Attribute {
public:
    std::vector<std::string> userTags;
};

}  // namespace Editor

}  // namespace PelmarCollections::DataEditor
