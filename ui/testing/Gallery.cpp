#include "ui/testing/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cctype>

#include "engine/render/ui/UiDrawListBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "ui/testing/PagePreview.h"

namespace ui_testing {

namespace {

using engine::render::ui::UiDrawListBuilder;

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y down
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box Intersect(Box a, Box b) { return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}; }

std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

bool Under(const engine::GameObject* go, const std::string& rootName) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->name() == rootName) return true;
    return false;
}

// The text as a reader sees it: tags of rich text dropped, the rest as written.
std::string Shown(const engine::ui::Text& t) {
    if (!t.supportRichText) return t.text();
    std::string out;
    engine::ui::ReadRichText(t.text(), [&](const engine::ui::RichTextToken& token) {
        if (token.kind == engine::ui::RichTextToken::Kind::Text) out.append(token.text);
    });
    return out;
}

// The first rich-text tag written out in `shown` ("<size=70%>"), or empty.
std::string MarkupIn(const std::string& shown) {
    for (std::size_t at = shown.find('<'); at != std::string::npos; at = shown.find('<', at + 1)) {
        std::size_t i = at + 1;
        if (i < shown.size() && shown[i] == '/') ++i;
        std::size_t end = i;
        while (end < shown.size() && std::isalpha(static_cast<unsigned char>(shown[end]))) ++end;
        const std::size_t close = shown.find('>', end);
        if (end > i && close != std::string::npos && engine::ui::IsRichTextTag(std::string_view(shown).substr(i, end - i)))
            return shown.substr(at, close - at + 1);
    }
    return {};
}

// The start of a text for a report line: at most `n` bytes on one line, cut between characters.
std::string Quote(const std::string& text, std::size_t n) {
    std::string out = text.substr(0, n);
    while (!out.empty() && n < text.size() && (static_cast<unsigned char>(text[out.size()]) & 0xC0) == 0x80) out.pop_back();
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}

struct ShownText {
    const engine::ui::Text* text;
    int layer;  // backdrops drawn before it
    Box ink;
    std::string shown;
};

}  // namespace

UiDrawListBuilder* GalleryBuilder() {
    static UiDrawListBuilder* builder = new UiDrawListBuilder();  // kept: packing the sprites takes a while
    return builder;
}

bool ShootAndCheck(engine::World& world, int width, int height, const std::string& dir, const GalleryShot& shot,
                   std::vector<std::string>& problems, std::string& error) {
    UiDrawListBuilder* builder = GalleryBuilder();
    if (!WritePagePng(world, width, height, dir + "/" + shot.name + ".png", error, builder)) return false;
    const float h = static_cast<float>(height);
    std::vector<ShownText> texts;
    std::size_t modalDimming = std::string::npos;
    int layer = 0;
    const auto& drawn = builder->drawnGraphics();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto& d = drawn[i];
        const engine::ui::Graphic* g = d.graphic;
        const float alpha = d.groupAlpha * g->color().a;
        if (alpha < 0.05f) continue;
        auto* rt = g->rectTransform();
        if (!rt) continue;
        const engine::Rect world = rt->worldRect();
        const Box clip{d.clip.x, d.clip.y, d.clip.x + d.clip.width, d.clip.y + d.clip.height};
        const Box area = Intersect({world.x, h - (world.y + world.height), world.x + world.width, h - world.y}, clip);
        if (area.Empty()) continue;
        const auto* text = dynamic_cast<const engine::ui::Text*>(g);
        if (!text) {
            // A picture over the whole screen that hides most of what is under it starts a new layer.
            if ((area.x1 - area.x0) >= 0.95f * width && (area.y1 - area.y0) >= 0.95f * height && alpha >= 0.5f) ++layer;
            // A modal box's dimming: a dark picture over the whole screen, in the modal's own object.
            if (!shot.modalRoot.empty() && modalDimming == std::string::npos && Under(g->gameObject(), shot.modalRoot) &&
                (area.x1 - area.x0) >= 0.95f * width && (area.y1 - area.y0) >= 0.95f * height)
                modalDimming = i;
            if (modalDimming != std::string::npos && i > modalDimming && !Under(g->gameObject(), shot.modalRoot))
                problems.push_back(shot.name + ": " + PathOf(g->gameObject()) + " is drawn above the modal box's dimming");
            continue;
        }
        if (modalDimming != std::string::npos && i > modalDimming && !Under(g->gameObject(), shot.modalRoot))
            problems.push_back(shot.name + ": the text " + PathOf(g->gameObject()) + " is drawn above the modal box's dimming");
        const std::string shown = Shown(*text);
        if (const std::string markup = MarkupIn(shown); !markup.empty())
            problems.push_back(shot.name + ": " + PathOf(g->gameObject()) + " shows the markup \"" + markup + "\" as text");
        if (shot.english) {
            std::string plain = shown;
            while (!plain.empty() && std::isspace(static_cast<unsigned char>(plain.back()))) plain.pop_back();
            plain.erase(0, std::min(plain.size(), plain.find_first_not_of(" \n\t")));
            if (auto term = shot.english->find(plain); term != shot.english->end())
                problems.push_back(shot.name + ": " + PathOf(g->gameObject()) + " still reads the English \"" + plain + "\" (" + term->second + ")");
        }
        const auto* layout = builder->TextLayoutOf(*text);
        if (!layout || layout->quads.empty()) continue;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& q : layout->quads) {
            x0 = std::min(x0, std::min(q.x0, q.x1)), x1 = std::max(x1, std::max(q.x0, q.x1));
            y0 = std::min(y0, std::min(q.y0, q.y1)), y1 = std::max(y1, std::max(q.y0, q.y1));
        }
        const engine::Rect r = rt->rect();
        // Glyph boxes reach a little past the line at the top and bottom; a fifth of the size is still inside.
        const float slack = 0.2f * std::max(layout->fontSize, 1.f) + 2.f;
        // Only what the clip lets show counts (a marquee runs past its rect inside its mask).
        {
            const engine::Vector3 c0 = rt->TransformPoint({x0, y0, 0.f}), c1 = rt->TransformPoint({x1, y1, 0.f});
            const float sx = (c1.x - c0.x) / std::max(x1 - x0, 1e-3f), sy = (c1.y - c0.y) / std::max(y1 - y0, 1e-3f);
            if (sx > 0.f && sy > 0.f) {
                x0 = std::max(x0, x0 + (clip.x0 - c0.x) / sx), x1 = std::min(x1, x1 - (c1.x - clip.x1) / sx);
                y0 = std::max(y0, y0 + ((h - clip.y1) - c0.y) / sy), y1 = std::min(y1, y1 - (c1.y - (h - clip.y0)) / sy);
            }
        }
        const float out = x1 <= x0 || y1 <= y0 ? 0.f : std::max({r.xMin() - x0, x1 - r.xMax(), r.yMin() - y0 - slack, y1 - r.yMax() - slack, 0.f});
        if (out > 2.f && r.width > 0.f)
            problems.push_back(shot.name + ": the ink of " + PathOf(g->gameObject()) + " (\"" + Quote(shown, 40) + "\") reaches " +
                               std::to_string(static_cast<int>(out)) + " units outside its rect");
        // The ink on the screen, as far as the clip lets it show.
        engine::Vector3 a = rt->TransformPoint({x0, y0, 0.f}), b = rt->TransformPoint({x1, y1, 0.f});
        Box ink = Intersect({std::min(a.x, b.x), h - std::max(a.y, b.y), std::max(a.x, b.x), h - std::min(a.y, b.y)}, clip);
        if (!ink.Empty()) texts.push_back({text, layer, ink, shown});
    }
    // Texts under a backdrop (a dimming, a page's background) are hidden or dimmed; those of one layer keep apart.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const ShownText &p = texts[i], &q = texts[j];
            if (p.layer != q.layer) continue;
            const Box o = Intersect(p.ink, q.ink);
            if (o.x1 - o.x0 < 3.f || o.y1 - o.y0 < 3.f) continue;
            // A text's own shadow copy lies under it.
            if (p.shown == q.shown) continue;
            problems.push_back(shot.name + ": the texts " + PathOf(p.text->gameObject()) + " (\"" + Quote(p.shown, 30) + "\") and " +
                               PathOf(q.text->gameObject()) + " (\"" + Quote(q.shown, 30) + "\") overlap");
        }
    return true;
}

}  // namespace ui_testing
