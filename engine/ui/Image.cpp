#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

void Image::SetSprite(const Sprite* s) {
    if (s == sprite_.get()) return;
    sprite_ = Ref<const Sprite>(s);
    SetAllDirty();
}

void Image::SetFillAmount(float f) {
    f = std::clamp(f, 0.f, 1.f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFontSize(int s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    SetVerticesDirty();
    SetLayoutDirty();
}

std::string Text::PlainText() const {
    if (!supportRichText) return text_;
    static const char* tags[] = {"b", "i", "color", "size", "sprite", "material", "quad"};
    std::string out;
    for (std::size_t i = 0; i < text_.size();) {
        if (text_[i] == '<') {
            std::size_t close = text_.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text_.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                std::string head = tag.substr(0, tag.find_first_of("= "));
                if (std::find(std::begin(tags), std::end(tags), head) != std::end(tags)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text_[i++];
    }
    return out;
}

}  // namespace engine::ui
