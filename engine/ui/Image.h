#pragma once
// Graphics with content: an image shows a sprite (or a plain rectangle without one), a text shows a string.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    const Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(const Sprite* s);
    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);

private:
    Ref<const Sprite> sprite_;
    float fillAmount_ = 1.f;
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Cloneable<Text, Graphic> {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1.f;
    std::string font = "DejaVuSans";
    // The text without rich-text tags (<b>, <color=...>, <size=...>, <sprite ...> and their ends).
    std::string PlainText() const;

private:
    std::string text_;
    int fontSize_ = 14;
};

}  // namespace engine::ui
