#pragma once
// Reads the page configuration from its JSON file. Fields carry the names of the records; a missing field keeps
// its default, an unknown one is ignored (the editor writes fields the run time does not read), and a field of
// the wrong form fails the whole read with a message naming the file and the field.
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "viewsystem/ViewSystemSaveData.h"

namespace ZelkorGames::ViewSystem {

class ViewSystemConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ViewSystemConfigReader {
public:
    static ViewSystemSaveData Load(const std::string& path);
    // `fileName` is only used in messages.
    static ViewSystemSaveData Parse(const std::string& text, const std::string& fileName);
    static ViewSystemSaveData Read(const nlohmann::json& root, const std::string& fileName);
};

}  // namespace ZelkorGames::ViewSystem
