#pragma once
// Graphics with content: an image shows a sprite (or a plain rectangle without one), a text shows a string.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

// The mesh's uv0 runs from 0 to 1 over the sprite's rect (u to the right, v upwards); the renderer maps it
// into the texture the sprite lives in.
class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    const Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(const Sprite* s);
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Sliced: whether the middle of the nine parts is drawn.
    bool fillCenter = true;
    // Filled: the direction and the edge it fills from (0: left or bottom, 1: right or top).
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // Sliced: scales the sprite's pixels per unit, so a smaller value draws wider edges.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<const Sprite> sprite_;
    float fillAmount_ = 1.f;
    float pixelsPerUnitMultiplier_ = 1.f;
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// The renderer lays the text out and draws its glyphs; the text's own mesh stays empty, and mesh effects on
// the object are applied to the glyphs.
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
    // The sheet whose pictures "<sprite=N>" shows: empty for the UI's icon sheet, else the sprites named
    // spriteAsset + "_" + N.
    std::string spriteAsset;
    // Lines wrap at the rect's width (or run on); lines below the rect are dropped (or drawn anyway).
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    // Best fit: the largest size from resizeTextMinSize to resizeTextMaxSize at which the text fits its rect
    // replaces fontSize; sizes given in tags scale with it.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // The text without rich-text tags (see RichText.h).
    std::string PlainText() const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }

private:
    std::string text_;
    int fontSize_ = 14;
};

}  // namespace engine::ui
