#pragma once
// Group names with which screens mark their methods for the configuration editor; the run time reads none.
#include <string>

namespace ZelkorGames::ViewSystem {

class ViewEventGroup {
public:
    explicit ViewEventGroup(std::string groupName) : groupName(std::move(groupName)) {}
    const std::string& GetGroupName() const { return groupName; }
    std::string groupName;
};

class ViewSystemEventAttribute {
public:
    ViewSystemEventAttribute() : groupName("Default") {}
    explicit ViewSystemEventAttribute(std::string groupName) : groupName(std::move(groupName)) {}
    const std::string& GetGroupName() const { return groupName; }
    std::string groupName;
};

}  // namespace ZelkorGames::ViewSystem
