#pragma once
// Small shared pieces of the screens: button palettes by name, song covers as textures, texts from outside
// made safe for rich text, the framework's easing curves for tween sequences and the covers' pulse.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Texture2D.h"
#include "engine/ui/TweenSequence.h"
#include "framework/Utility/Ease.h"

struct CoverImage;
class UI_BtnVisualControlPalette;
namespace ZelkorGames {
class SelectablePalette;
}

struct UiAssets {
    // The palette assets/palettes/<name>.json, read once; null (logged once) when there is none.
    static ZelkorGames::SelectablePalette* Palette(const std::string& name);
    // The button colour palette assets/btnpalettes/<name>.json, read once; null (logged once) when there is none.
    static UI_BtnVisualControlPalette* BtnVisualPalette(const std::string& name);
    // The cover as a texture; the same cover gives the same texture while it lives.
    static std::shared_ptr<const engine::ui::Texture2D> CoverTexture(const std::shared_ptr<CoverImage>& cover);
    // The text shown as it is: every "<" is kept from starting a tag.
    static std::string EscapeRichText(std::string_view text);
    static engine::ui::EaseCurve Ease(ZelkorGames::EaseStyle style);
    // A cover's pulse while its song previews: `scale` gets 1.1 to 1.2 over 0.5 s, out-cubic, again and again
    // until the sequence is killed. Returned playing.
    static std::shared_ptr<engine::ui::TweenSequence> PlayCoverPulse(std::function<void(float scale)> scale);
};
