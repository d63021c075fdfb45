#include "platform/native/FilePicker.h"

#include "engine/core/Log.h"

namespace platform {
namespace {

std::shared_ptr<FilePicker>& Slot() {
    static std::shared_ptr<FilePicker> picker = std::make_shared<DesktopFilePicker>();
    return picker;
}

}  // namespace

std::shared_ptr<FilePicker> FilePicker::Current() { return Slot(); }

void FilePicker::SetCurrent(std::shared_ptr<FilePicker> picker) {
    Slot() = picker ? std::move(picker) : std::make_shared<DesktopFilePicker>();
}

void DesktopFilePicker::PickFile(const std::string& mimeType, OnPicked onPicked) {
    std::optional<std::string> path = std::move(offered_);
    offered_.reset();
    if (!path) engine::Log::Info("[FilePicker] No file to pick for " + mimeType + ": drop one on the window");
    if (onPicked) onPicked(std::move(path));
}

void ScriptedFilePicker::PickFile(const std::string& mimeType, OnPicked onPicked) {
    pickedTypes.push_back(mimeType);
    onPicked_ = std::move(onPicked);
}

bool ScriptedFilePicker::Answer(std::optional<std::string> path) {
    if (!onPicked_) return false;
    OnPicked answer = std::move(onPicked_);
    onPicked_ = nullptr;
    answer(std::move(path));
    return true;
}

}  // namespace platform
