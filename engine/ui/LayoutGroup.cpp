/*
 * Measures UI rectangles and places the children of horizontal and vertical groups. LayoutUtility
 * takes a preferred size from the object's layout elements, else from its text through
 * TextMeasure, else from its current rectangle. A group adds those sizes up in Preferred and turns
 * them into anchors, sizes and positions in Layout, while ContentSizeFitter gives its own
 * rectangle the preferred size. These work on one axis per call, 0 for width and 1 for height. A
 * wrapped text's height is measured at its current width, so the width has to be settled first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/RichText.h"

namespace engine::ui {

namespace {

// The preferred size that the object's layout elements give, or a negative value.
float ElementPreferred(RectTransform* rect, int axis) {
    float best = -1.f;
    int priority = -1000000;
    for (auto& c : rect->gameObject()->components()) {
        auto* e = c->As<ILayoutElement>();
        if (!e || !c->IsAlive() || !c->enabled()) continue;
        float v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        // A negative size means the element has no say on this axis, so it can't hide one of lower
        // priority that does.
        if (v < 0.f) continue;
        // The comparison is strict: among equal priorities the first component in the list wins.
        if (e->layoutPriority() > priority) {
            priority = e->layoutPriority();
            best = v;
        }
    }
    return best;
}

}  // namespace

bool LayoutUtility::IgnoresLayout(RectTransform* rect) {
    if (!rect) return true;
    auto* e = rect->gameObject()->GetComponent<LayoutElement>();
    return e && e->enabled() && e->ignoreLayout;
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect) {
    if (!rect) return 0.f;
    if (float v = ElementPreferred(rect, 0); v >= 0.f) return v;
    if (auto* text = rect->gameObject()->GetComponent<Text>()) return TextMeasure::Measure(*text, 0.f).x;
    return rect->rect().width;
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect) {
    if (!rect) return 0.f;
    if (float v = ElementPreferred(rect, 1); v >= 0.f) return v;
    if (auto* text = rect->gameObject()->GetComponent<Text>()) {
        const bool wraps = text->horizontalOverflow == HorizontalWrapMode::Wrap;
        // A maximum width of 0 stands for no wrapping, the same as in GetPreferredWidth.
        return TextMeasure::Measure(*text, wraps ? rect->rect().width : 0.f).y;
    }
    return rect->rect().height;
}

// ---- text size ----

Vector2 TextMeasure::Measure(const Text& text, float maxWidth) {
    if (measurer_) return measurer_(text, maxWidth);
    return Estimate(text, maxWidth);
}

Vector2 TextMeasure::Estimate(const Text& text, float maxWidth) {
    // Lines of the plain text ("<br>" breaks one too); widths at about half an em per character
    // (DejaVu's average), CJK characters a full em.
    const float em = static_cast<float>(text.fontSize());
    // Starts with one line, so an empty text still has the height of a line.
    std::vector<float> lines{0.f};
    auto add = [&](std::string_view chars) {
        for (std::size_t i = 0; i < chars.size();) {
            unsigned char c = static_cast<unsigned char>(chars[i]);
            if (c == '\n') {
                lines.push_back(0.f);
                ++i;
                continue;
            }
            // The start byte gives the length in bytes; characters of three or four bytes count as
            // a full em below.
            int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            float w = len >= 3 ? em : em * 0.55f;
            // Breaks between characters, not words. A character wider than maxWidth still goes on
            // an empty line, so no empty lines pile up before it.
            if (maxWidth > 0.f && lines.back() + w > maxWidth && lines.back() > 0.f) lines.push_back(0.f);
            lines.back() += w;
            i += static_cast<std::size_t>(len);
        }
    };
    if (text.supportRichText) {
        // Only text, br, space and sprite count here, a sprite as two characters wide. Other tags
        // add nothing, so text inside a size tag is counted at fontSize.
        ReadRichText(text.text(), [&](const RichTextToken& t) {
            if (t.kind == RichTextToken::Kind::Text) add(t.text);
            else if (t.name == "br" && !t.closing) lines.push_back(0.f);
            else if (t.name == "space" && !t.closing) {
                float gap = 0.f;
                auto v = t.value;
                // At font size 14, "2em" gives a gap of 28 and "20" a gap of 20. A value that
                // isn't a number leaves the gap at 0.
                const bool em = v.size() > 2 && v.substr(v.size() - 2) == "em";
                if (em) v.remove_suffix(2);
                std::from_chars(v.data(), v.data() + v.size(), gap);
                lines.back() += em ? gap * static_cast<float>(text.fontSize()) : gap;
            }
            else if (t.name == "sprite" && !t.closing) add("MM");
        });
    } else {
        add(text.text());
    }
    float width = 0.f;
    for (float w : lines) width = std::max(width, w);
    return {std::ceil(width), std::ceil(static_cast<float>(lines.size()) * em * 1.2f * text.lineSpacing)};
}

// ---- groups ----

void HorizontalOrVerticalLayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = AsRect(t);
        if (!rt || !rt->gameObject()->activeSelf() || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

float HorizontalOrVerticalLayoutGroup::Preferred(int axis) const {
    auto children = Children();
    const bool along = axis == mainAxis();
    float total = 0.f;
    for (RectTransform* c : children) {
        const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
        float size = controlled ? LayoutUtility::GetPreferredSize(c, axis) : (axis == 0 ? c->rect().width : c->rect().height);
        // Sizes add up along the group's direction, and the largest counts across it. Children of
        // 50, 60 and 70 with spacing 10 and padding 5 on both sides want 210 along and 80 across.
        total = along ? total + size : std::max(total, size);
    }
    if (along && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::Layout(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    auto children = Children();
    if (children.empty()) return;
    const Rect r = self->rect();
    const float inner = (axis == 0 ? r.width - static_cast<float>(padding.horizontal()) : r.height - static_cast<float>(padding.vertical()));
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // The alignment value counts row by row in threes: 5 gives column 2 and row 1, the right of
    // the middle row.
    const int column = static_cast<int>(childAlignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(childAlignment) / 3;     // 0 upper, 1 middle, 2 lower
    // The fraction of free space that goes before the children on this axis (0: left or top).
    const float align = axis == 0 ? column * 0.5f : row * 0.5f;
    const float leading = static_cast<float>(axis == 0 ? padding.left : padding.top);

    // The sizes are read for the whole group before any child is changed.
    std::vector<float> sizes;
    sizes.reserve(children.size());
    for (RectTransform* c : children) {
        float current = axis == 0 ? c->rect().width : c->rect().height;
        sizes.push_back(control ? LayoutUtility::GetPreferredSize(c, axis) : current);
    }

    std::vector<float> positions(children.size(), leading);
    if (axis == mainAxis()) {
        // The early return on an empty group keeps this unsigned subtraction from wrapping around.
        float used = spacing * static_cast<float>(children.size() - 1);
        for (float s : sizes) used += s;
        const float free = inner - used;
        float at = leading, gap = 0.f;
        if (free > 0.f && expand && control) {
            // With 300 inside, sizes 50 and 100 and spacing 10, 140 is free, so the children grow
            // by 70 each to 120 and 170.
            for (float& s : sizes) s += free / static_cast<float>(sizes.size());
        } else if (free > 0.f && expand) {
            // Fixed sizes spread out over the space instead.
            gap = free / static_cast<float>(sizes.size());
        } else {
            // Children that need more than the space start at the leading padding and run over the
            // far edge, whatever the alignment.
            at += std::max(0.f, free) * align;
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Half the gap goes on either side of a child. In the same example with fixed sizes
            // the gap is 70, and the children start 35 and 165 after the padding.
            positions[i] = at + gap * 0.5f;
            at += sizes[i] + gap + spacing;
        }
    } else {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Across the group, a controlled child fills the inner space when expanding and is
            // otherwise capped to it; an uncontrolled one is only aligned.
            if (expand && control) sizes[i] = inner;
            else if (control) sizes[i] = std::min(sizes[i], std::max(inner, 0.f));
            positions[i] = leading + std::max(0.f, inner - sizes[i]) * align;
        }
    }

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        // Starts from the child's present values, so the pass for one axis leaves the other axis
        // as it was.
        Vector2 mn = c->anchorMin(), mx = c->anchorMax();
        Vector2 size = c->sizeDelta();
        Vector2 pos = c->anchoredPosition();
        Vector2 pivot = c->pivot();
        if (axis == 0) {
            mn.x = mx.x = 0.f;
            if (control) size.x = sizes[i];
            float w = control ? sizes[i] : c->rect().width;
            // The anchored position refers to the pivot: a start of 35, a width of 50 and a pivot
            // of 0.5 give 60.
            pos.x = positions[i] + w * pivot.x;
        } else {
            mn.y = mx.y = 1.f;
            if (control) size.y = sizes[i];
            float h = control ? sizes[i] : c->rect().height;
            // Positions count down from the top while y points up, hence the sign: a start of 10,
            // a height of 40 and a pivot of 0.5 give -30.
            pos.y = -(positions[i] + h * (1.f - pivot.y));
        }
        c->SetAnchorMin(mn);
        c->SetAnchorMax(mx);
        c->SetSizeDelta(size);
        c->SetAnchoredPosition(pos);
    }
}

// ---- fitter ----

void ContentSizeFitter::OnEnable() {
    if (auto* rt = AsRect(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::Fit(int axis) {
    auto* rt = AsRect(transform());
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!rt || mode == FitMode::Unconstrained) return;
    float want = LayoutUtility::GetPreferredSize(rt, axis);
    // The size delta adds to the anchors' span: take the span out so the rectangle ends up at `want`.
    Vector2 size = rt->sizeDelta();
    // Without a parent rectangle the span is zero and the size delta is the wanted size itself.
    Rect parent{};
    if (auto* p = AsRect(rt->parent())) parent = p->rect();
    // To reach 300 in a parent 400 wide, anchors from 0 to 1 need a delta of -100, and anchors at
    // one point need 300.
    if (axis == 0) size.x = want - parent.width * (rt->anchorMax().x - rt->anchorMin().x);
    else size.y = want - parent.height * (rt->anchorMax().y - rt->anchorMin().y);
    rt->SetSizeDelta(size);
}

}  // namespace engine::ui
