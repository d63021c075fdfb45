#pragma once
// The UI's procedural sprites, drawn by code: rounded rectangles, circles and pills as shapes, and the icon
// sheet (coin, advert, heart, star, title, lock, settings, back) that also gives rich text its sprite glyphs
// ("<sprite=0>" is the coin), and the count-down's digit sheet "CountDown" (glyphs 0 to 10). Sprites are known by name; UI templates name them in their "sprite" fields.
// This holds only what the sprites are and how to draw them; the renderer packs their pictures into the UI
// atlas, so headless runs resolve names without drawing anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Texture2D.h"
#include "engine/ui/UITemplate.h"

namespace engine::render::ui {

namespace paint {
class Painter;
}

class SpriteLibrary {
public:
    // The rounded rectangle's radius on the 1080-wide design canvas.
    static constexpr int kCornerRadius = 24;

    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The library the game's templates and renderer share.
    static SpriteLibrary& Shared();

    using DrawFunction = std::function<void(paint::Painter&)>;
    // Adds a picture drawn by `draw` on a width × height canvas (a sliced sprite keeps `border` texels at each
    // side), or redraws the one of that name. Renderers pack what was added or redrawn at their next frame.
    const engine::ui::Sprite* Add(std::string name, int width, int height, float border, DrawFunction draw);
    // Bumped by every Add; a sprite's own revision is the library's at its last Add.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t RevisionOf(const engine::ui::Sprite* sprite) const;

    // The sprite of that name; null when unknown.
    const engine::ui::Sprite* Find(std::string_view name) const;
    // The sprite of that name; an unknown name gets the plain white rounded rectangle, and is logged once.
    const engine::ui::Sprite* Resolve(std::string_view name);
    // The icon of a rich-text sprite glyph by index; out of range: the rounded rectangle, logged once.
    const engine::ui::Sprite* Glyph(int index);
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Glyph `index` of another sheet: the sprite named sheet + "_" + index ("CountDown_7" is the count-down's
    // 7); unknown: the rounded rectangle, logged once.
    const engine::ui::Sprite* Glyph(std::string_view sheet, int index);
    // Resolves template asset names to sprites (unknown names as above).
    engine::ui::UITemplate::AssetResolver AssetResolver();

    // Every sprite of the library, in a fixed order.
    const std::vector<const engine::ui::Sprite*>& all() const { return all_; }
    bool Owns(const engine::ui::Sprite* sprite) const;
    // The sprite's picture: premultiplied RGBA, top row first, rect.width × rect.height texels.
    // False for a sprite not of this library.
    bool Render(const engine::ui::Sprite* sprite, std::vector<std::uint8_t>& rgba) const;
    // The sprite unknown names and glyphs draw as.
    const engine::ui::Sprite* placeholder() const { return placeholder_; }

private:
    struct Entry;
    const Entry* EntryOf(const engine::ui::Sprite* sprite) const;
    void LogUnknownOnce(const std::string& what);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<const engine::ui::Sprite*> all_;
    std::vector<const engine::ui::Sprite*> glyphs_;
    const engine::ui::Sprite* placeholder_ = nullptr;
    std::set<std::string> logged_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine::render::ui
