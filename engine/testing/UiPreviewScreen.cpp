/*
 * Builds one fixed screen out of canvas objects, so that many drawing paths show up in a single
 * picture. Two local helpers make a box and put an image or a text on it, and nesting comes from
 * passing a returned transform as the next parent. Positions are therefore relative to the
 * parent's top-left corner, with y growing downwards. Objects are created from back to front,
 * background and panel before what lies on them.
 */
#include "engine/testing/UiPreviewScreen.h"

#include <string>

#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/testing/UiBox.h"

namespace engine::testing {

using engine::ui::Image;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

GameObject* Box(World& world, Transform* parent, float x, float y, float w, float h) {
    return engine::testing::TopLeftBox(world, parent, x, y, w, h);
}

// Takes red from the highest of three bytes and alpha separately: 0xFFC200 gives 1, 194/255 (about
// 0.76) and 0.
Color Hex(unsigned rgb, float a = 1.f) { return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a}; }

}  // namespace

void BuildUiPreviewScreen(World& world, render::ui::SpriteLibrary& sprites) {
    GameObject* root = world.CreateGameObject("UIRoot");
    root->AddComponent<engine::ui::Canvas>();
    root->AddComponent<engine::ui::CanvasScaler>();
    // With no sprite name the image's sprite is left unset. The returned pointer lets callers nest
    // children or set the fill.
    auto image = [&](Transform* parent, float x, float y, float w, float h, Color c, const char* sprite = nullptr,
                     Image::Type type = Image::Type::Sliced) {
        auto* i = Box(world, parent, x, y, w, h)->AddComponent<Image>();
        i->SetColor(c);
        if (sprite) i->SetSprite(sprites.Find(sprite));
        i->type = type;
        return i;
    };
    auto text = [&](Transform* parent, float x, float y, float w, float h, std::string s, int size,
                    TextAnchor align = TextAnchor::UpperLeft) {
        auto* t = Box(world, parent, x, y, w, h)->AddComponent<Text>();
        t->SetText(std::move(s));
        t->SetFontSize(size);
        t->alignment = align;
        return t;
    };
    Transform* r = root->transform();
    image(r, 0, 0, 1080, 1920, Hex(0x121A3A), nullptr, Image::Type::Simple);  // where the scene would be
    Transform* p = image(r, 60, 200, 960, 1300, Hex(0x0A0A0D, 0.8f), "RoundedRect")->transform();
    text(p, 40, 40, 880, 90, "Settings", 64, TextAnchor::MiddleCenter);
    text(p, 40, 160, 880, 120, "Collect <sprite=0> to unlock new songs and skins.", 36);
    text(p, 40, 290, 880, 100, "コインを集めて新しい曲を解放しよう", 36);
    text(p, 40, 400, 880, 100, "Соберите монеты, чтобы открыть новые песни", 36);
    text(p, 40, 510, 880, 60, "<color=#FFD45A>Lv</color> <size=150%>12</size>  <sprite=2> 3  <sprite=3> 5", 36);
    // A step of 110 leaves gaps of 14 between the icons; the eighth starts at 810 and ends at 906,
    // inside the 960 wide panel.
    for (int i = 0; i < 8; ++i) {
        auto* icon = Box(world, p, 40.f + i * 110.f, 600, 96, 96)->AddComponent<Image>();
        icon->SetSprite(sprites.Glyph(i));
    }
    image(p, 40, 740, 880, 24, Hex(0x2A2A2A), "Pill");
    // Has the same rectangle as the track before it, so 60% is covered and the rest of the track
    // stays visible.
    image(p, 40, 740, 880, 24, Hex(0xFFC200), nullptr, Image::Type::Filled)->SetFillAmount(0.6f);
    Transform* button = image(p, 180, 820, 600, 120, Hex(0x1DB954), "RoundedRect")->transform();
    text(button, 0, 0, 600, 120, "<sprite=1> Play", 48, TextAnchor::MiddleCenter);
    GameObject* list = Box(world, p, 40, 980, 880, 280);
    list->AddComponent<engine::ui::RectMask2D>();
    // Rows start at -40, 60, 160, 260, 360 and 460 in a list 280 high. The mask thus has to cut
    // the first row at the top and the fourth at the bottom, and hide the last two completely.
    for (int i = 0; i < 6; ++i) {
        Transform* row = image(list->transform(), 0, i * 100.f - 40.f, 880, 88, Hex(0x1E2A44), "RoundedRect")->transform();
        text(row, 24, 0, 832, 88, "Song " + std::to_string(i + 1) + "  <color=#C6C6C6><size=70%>(Hard)</size></color>", 36,
             TextAnchor::MiddleLeft);
    }
}

}  // namespace engine::testing
