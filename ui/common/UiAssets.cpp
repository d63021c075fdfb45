/*
 * Loads and caches what screens share, and builds eases and tweens for them. Palettes are cached
 * by name and owned here until the program ends, so callers borrow plain pointers. Cover textures
 * are only remembered weakly and live as long as someone holds them. The caches take no lock, so
 * calls to them must not overlap between threads.
 */
#include "ui/common/UiAssets.h"

#include "engine/ui/RichText.h"

#include <map>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/Utility/Palette.h"
#include "game/songs/CoverImage.h"
#include "ui/common/UI_SkewedImage.h"

ZelkorGames::SelectablePalette* UiAssets::Palette(const std::string& name) {
    static std::map<std::string, std::unique_ptr<ZelkorGames::SelectablePalette>> palettes;
    auto it = palettes.find(name);
    if (it != palettes.end()) return it->second.get();
    std::unique_ptr<ZelkorGames::SelectablePalette> palette;
    try {
        palette = engine::AssetDatabase::Load<ZelkorGames::SelectablePalette>(engine::Paths::InAssets("palettes/" + name + ".json"));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UI: no palette ") + name + ": " + e.what());
    }
    // A failed load is stored as null, so the error is logged once per name and the file is not
    // tried again.
    return palettes.emplace(name, std::move(palette)).first->second.get();
}

UI_BtnVisualControlPalette* UiAssets::BtnVisualPalette(const std::string& name) {
    // A separate cache from the one in Palette, so one name can stand for a different asset in
    // each.
    static std::map<std::string, std::unique_ptr<UI_BtnVisualControlPalette>> palettes;
    auto it = palettes.find(name);
    if (it != palettes.end()) return it->second.get();
    std::unique_ptr<UI_BtnVisualControlPalette> palette;
    try {
        palette = engine::AssetDatabase::Load<UI_BtnVisualControlPalette>(engine::Paths::InAssets("btnpalettes/" + name + ".json"));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UI: no button palette ") + name + ": " + e.what());
    }
    return palettes.emplace(name, std::move(palette)).first->second.get();
}

std::shared_ptr<const engine::ui::Texture2D> UiAssets::CoverTexture(const std::shared_ptr<CoverImage>& cover) {
    // Four bytes per pixel are needed: a 2 by 2 cover must bring at least 16. The cast comes first
    // so that the product is not worked out in int.
    if (!cover || cover->width <= 0 || cover->height <= 0 ||
        cover->pixels.size() < static_cast<std::size_t>(cover->width) * cover->height * 4)
        return nullptr;
    static std::map<const CoverImage*, std::pair<std::weak_ptr<CoverImage>, std::weak_ptr<const engine::ui::Texture2D>>> made;
    // The key is a bare address, which a new cover can reuse after an old one is freed. Dropping
    // expired entries before the lookup keeps it from getting the old cover's texture.
    std::erase_if(made, [](const auto& kv) { return kv.second.first.expired() || kv.second.second.expired(); });
    if (auto it = made.find(cover.get()); it != made.end())
        if (auto texture = it->second.second.lock()) return texture;
    auto texture = std::make_shared<engine::ui::Texture2D>(cover->width, cover->height);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(cover->width) * cover->height);
    // Cover rows come from the top, texture rows from the bottom.
    for (int y = 0; y < cover->height; ++y)
        for (int x = 0; x < cover->width; ++x) {
            // In a cover 4 wide and 3 high, x 2 of row 1 starts at byte 24. Row 0 is written to
            // texture row 2 and row 2 to row 0, with bytes 0 to 255 becoming 0 to 1.
            const std::uint8_t* p = &cover->pixels[(static_cast<std::size_t>(y) * cover->width + x) * 4];
            pixels[static_cast<std::size_t>(cover->height - 1 - y) * cover->width + x] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f,
                                                                                          p[3] / 255.f};
        }
    texture->SetPixels(std::move(pixels));
    texture->Apply();
    std::shared_ptr<const engine::ui::Texture2D> shared = texture;
    made[cover.get()] = {cover, shared};
    return shared;
}

std::string UiAssets::EscapeRichText(std::string_view text) { return engine::ui::EscapeRichText(text); }

engine::ui::EaseCurve UiAssets::Ease(ZelkorGames::EaseStyle style) {
    return [style](float p) { return ZelkorGames::EaseUtility::EasedLerp(0.f, 1.f, p, style); };
}

std::shared_ptr<engine::ui::TweenSequence> UiAssets::PlayCoverPulse(std::function<void(float scale)> scale) {
    auto pulse = engine::ui::TweenSequence::Create();
    // The scale runs from 1.1 to 1.2, passing 1.15 at an eased value of 0.5, and jumps back to 1.1
    // on each restart. The callback is called unchecked, so it must not be empty. Auto-kill is
    // turned off because the finished sequence is played again.
    pulse->Append(0.5f, [scale = std::move(scale)](float eased) { scale(1.1f + 0.1f * eased); },
                  Ease(ZelkorGames::EaseStyle::CubicEaseOut))
        .SetAutoKill(false);
    // The sequence stores this callback, so a shared pointer in it would make the sequence own
    // itself and never be freed.
    std::weak_ptr<engine::ui::TweenSequence> weak = pulse;
    pulse->OnComplete([weak] {
        if (auto p = weak.lock(); p && p->IsActive()) p->Restart();
    });
    pulse->Play();
    return pulse;
}
