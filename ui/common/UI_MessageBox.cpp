#include "ui/common/UI_MessageBox.h"

#include <memory>

#include "engine/core/Log.h"

namespace {
std::unique_ptr<UI_MessageBox::Request>& Shown() {
    static std::unique_ptr<UI_MessageBox::Request> shown;
    return shown;
}
}  // namespace

void UI_MessageBox::Show(const std::string& title, const std::string& content, std::vector<BtnWrapper> buttons,
                         const std::string& picture, const std::string& texture, BtnLayout layout,
                         std::function<void()> onAutoClose, bool closeOnAnyButton) {
    engine::Log::Info("[MessageBox] " + title + " / " + content);
    Shown() = std::make_unique<Request>(
        Request{title, content, std::move(buttons), picture, texture, layout, std::move(onAutoClose), closeOnAnyButton});
}

const UI_MessageBox::Request* UI_MessageBox::Current() { return Shown().get(); }

bool UI_MessageBox::Click(std::size_t buttonIndex) {
    auto& shown = Shown();
    if (!shown || buttonIndex >= shown->buttons.size() || !shown->buttons[buttonIndex].interactable) return false;
    auto action = shown->buttons[buttonIndex].OnClick;
    if (shown->closeOnAnyButton) shown.reset();
    if (action) action();
    return true;
}

void UI_MessageBox::Close() {
    auto shown = std::move(Shown());
    if (shown && shown->onAutoClose) shown->onAutoClose();
}
