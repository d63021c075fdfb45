/*
 * Holds the setters of images and texts and builds an image's mesh from its sprite and rectangle.
 * A setter returns early on an unchanged value and otherwise marks the graphic dirty, so a later
 * rebuild calls OnPopulateMesh. That makes one quad, a quad cut to the fill amount, or up to nine
 * quads that keep the sprite's borders from stretching with the rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RichText.h"

namespace engine::ui {

void Image::SetSprite(const Sprite* s) {
    // Compares pointers, so editing the current sprite in place and setting it again marks nothing
    // dirty.
    if (s == sprite_.get()) return;
    sprite_ = Ref<const Sprite>(s);
    SetAllDirty();
}

void Image::SetPixelsPerUnitMultiplier(float m) {
    // A multiplier of zero or less would make the edges endless.
    m = std::max(m, 0.01f);
    if (m == pixelsPerUnitMultiplier_) return;
    pixelsPerUnitMultiplier_ = m;
    SetVerticesDirty();
}

void Image::SetFillAmount(float f) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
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

// With rich text on, only the text tokens are kept and an opening br becomes a line break; other
// markup is dropped. With it off the string comes back as it is, markup included.
std::string Text::PlainText() const {
    if (!supportRichText) return text_;
    std::string out;
    ReadRichText(text_, [&](const RichTextToken& t) {
        if (t.kind == RichTextToken::Kind::Text) out += t.text;
        else if (t.name == "br" && !t.closing) out += '\n';
    });
    return out;
}

// ---- meshes ----

namespace {

void Quad(VertexHelper& vh, Color32 c, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    if (x1 <= x0 || y1 <= y0) return;  // nothing to see; keeps zero-width parts of squeezed slices out
    UIVertex q[4] = {{{x0, y0, 0.f}, c, {u0, v0}},
                     {{x0, y1, 0.f}, c, {u0, v1}},
                     {{x1, y1, 0.f}, c, {u1, v1}},
                     {{x1, y0, 0.f}, c, {u1, v0}}};
    vh.AddUIVertexQuad(q);
}

}  // namespace

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Color32 c = Color32::From(color());
    const Sprite* s = sprite();
    float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();

    if (s && preserveAspect && (type == Type::Simple || type == Type::Filled) && s->rect.width > 0.f && s->rect.height > 0.f) {
        float aspect = s->rect.width / s->rect.height;
        // Fits the sprite inside the rectangle around its centre. A 200 by 100 sprite has aspect
        // 2: in 300 by 100 the width shrinks to 200, in 100 by 100 the height shrinks to 50. The
        // small minimum avoids dividing by a zero height.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            x0 = r.center().x - w * 0.5f;
            x1 = x0 + w;
        } else {
            float h = r.width / aspect;
            y0 = r.center().y - h * 0.5f;
            y1 = y0 + h;
        }
    }

    // The border holds left, bottom, right and top in x, y, z and w. A sliced image without one
    // falls through to the single stretched quad below.
    const bool hasBorder = s && (s->border.x > 0.f || s->border.y > 0.f || s->border.z > 0.f || s->border.w > 0.f);
    // Tiled draws like sliced: no screen repeats a pattern.
    if ((type == Type::Sliced || type == Type::Tiled) && hasBorder && s->rect.width > 0.f && s->rect.height > 0.f) {
        float ppu = (s->pixelsPerUnit > 0.f ? s->pixelsPerUnit : 1.f) * pixelsPerUnitMultiplier_;
        // A border of 20 at 1 pixel per unit and a multiplier of 2 gives an edge 10 units thick.
        float l = s->border.x / ppu, b = s->border.y / ppu, rr = s->border.z / ppu, t = s->border.w / ppu;
        // A rect smaller than its edges squeezes all of them evenly, so corners never overlap and stay round
        // (a short rect of a round sprite becomes a pill).
        float w = x1 - x0, h = y1 - y0, k = 1.f;
        // With edges of 40 and 40 in a width of 60, k is 60 / 80 = 0.75 and each edge becomes 30.
        // The middle column is then empty, and Quad drops it.
        if (l + rr > w && l + rr > 0.f) k = std::min(k, w / (l + rr));
        if (b + t > h && b + t > 0.f) k = std::min(k, h / (b + t));
        l *= k, rr *= k, b *= k, t *= k;
        const float xs[4] = {x0, x0 + l, x1 - rr, x1};
        const float ys[4] = {y0, y0 + b, y1 - t, y1};
        // Taken from the unsqueezed border, so a shrunken corner still shows the sprite's whole
        // corner.
        const float us[4] = {0.f, s->border.x / s->rect.width, 1.f - s->border.z / s->rect.width, 1.f};
        const float vs[4] = {0.f, s->border.y / s->rect.height, 1.f - s->border.w / s->rect.height, 1.f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                Quad(vh, c, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
            }
        return;
    }

    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    if (type == Type::Filled) {
        const float f = fillAmount_;
        // The helper was cleared above, so an empty fill leaves a mesh without vertices.
        if (f <= 0.f) return;
        if (fillMethod == FillMethod::Horizontal) {
            float cut = (x1 - x0) * f;
            // Origin 1 keeps the right edge, any other value the left. At a width of 200 and a
            // fill of 0.25 the cut is 50, and with origin 1 u starts at 0.75. Cutting u by the
            // same share uncovers the picture instead of squashing it.
            if (fillOrigin == 1) {
                x0 = x1 - cut;
                u0 = 1.f - f;
            } else {
                x1 = x0 + cut;
                u1 = f;
            }
        } else {
            // Every method other than Horizontal fills along the height, where origin 1 keeps the
            // top edge.
            float cut = (y1 - y0) * f;
            if (fillOrigin == 1) {
                y0 = y1 - cut;
                v0 = 1.f - f;
            } else {
                y1 = y0 + cut;
                v1 = f;
            }
        }
    }
    Quad(vh, c, x0, y0, x1, y1, u0, v0, u1, v1);
}

}  // namespace engine::ui
