// Every item the game gives away has a picture of its own: the skins of the shipped skin data (drawn from their
// colours at start-up), the coin packs, the treasure box's states, the kind badges and the pack tapes. Each is
// drawn, told apart from every other by its pixels, and put on one contact sheet under the build folder
// (gallery/items.png) for looking at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/Texture2D.h"
#include "meta/economy/PlayerSkinData.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using engine::render::ui::SpriteLibrary;

struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};

// The picture over the dark panel colour, sampled on a 48 × 48 grid: how different two pictures look,
// 0 (same) to 1 (black against white everywhere).
std::vector<float> Look(const Picture& p) {
    constexpr int n = 48;
    std::vector<float> out(n * n * 3);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int sx = x * p.w / n, sy = y * p.h / n;
            const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(sy) * p.w + sx) * 4];
            const float a = px[3] / 255.f;
            for (int c = 0; c < 3; ++c) out[(y * n + x) * 3 + c] = px[c] / 255.f + (1.f - a) * 0.06f;
        }
    return out;
}

float Distance(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return static_cast<float>(sum / a.size());
}

class ItemPicturesTest : public ui_testing::ScreenFixture {};

TEST_F(ItemPicturesTest, EveryItemHasItsOwnPicture) {
    auto skins = engine::AssetDatabase::Load<PlayerSkinData>(std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/PlayerSkinData.json");
    ASSERT_TRUE(skins);
    skins->Init();
    std::vector<std::string> names;
    for (const auto* list : {&skins->headDatas})
        for (const auto& item : *list) names.push_back(item->itemSprite);
    for (const auto& item : skins->bodyPaintDatas) names.push_back(item->itemSprite);
    for (const auto& item : skins->boardPaintDatas) names.push_back(item->itemSprite);
    for (const char* fixed : {"CoinPack_0", "CoinPack_1", "CoinPack_2", "CoinPack_3", "CoinBig", "TreasureBox", "TreasureBox_Cracked",
                              "TreasureBox_Open", "Badge_Head", "Badge_Body", "Badge_Board", "Tape_0", "Tape_1", "Tape_2", "Check"})
        names.push_back(fixed);

    SpriteLibrary& library = SpriteLibrary::Shared();
    std::vector<Picture> pictures;
    for (const std::string& name : names) {
        const engine::ui::Sprite* sprite = library.Find(name);
        ASSERT_TRUE(sprite) << "no picture named " << name;
        Picture p{name, static_cast<int>(sprite->rect.width), static_cast<int>(sprite->rect.height), {}};
        ASSERT_TRUE(library.Render(sprite, p.rgba));
        pictures.push_back(std::move(p));
    }
    // Different pictures: every pair apart by more than a small share of the full range.
    std::vector<std::vector<float>> looks;
    for (const Picture& p : pictures) looks.push_back(Look(p));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(Distance(looks[i], looks[j]), 0.03f) << pictures[i].name << " looks like " << pictures[j].name;

    // The contact sheet: each picture on a dark cell (the texture's rows run from the bottom).
    constexpr int cell = 260, columns = 8;
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    std::vector<engine::Color> px(static_cast<std::size_t>(cell * columns) * cell * rows, engine::Color{0.04f, 0.05f, 0.09f, 1.f});
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const int ox = static_cast<int>(i % columns) * cell + (cell - std::min(p.w, cell)) / 2;
        const int oy = static_cast<int>(i / columns) * cell + (cell - std::min(p.h, cell)) / 2;
        for (int y = 0; y < std::min(p.h, cell); ++y)
            for (int x = 0; x < std::min(p.w, cell); ++x) {
                const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(y) * p.w + x) * 4];
                engine::Color& d = px[static_cast<std::size_t>(cell * rows - 1 - (oy + y)) * cell * columns + ox + x];
                const float k = 1.f - s[3] / 255.f;
                d = {s[0] / 255.f + d.r * k, s[1] / 255.f + d.g * k, s[2] / 255.f + d.b * k, 1.f};
            }
    }
    engine::ui::Texture2D sheet(cell * columns, cell * rows);
    sheet.SetPixels(std::move(px));
    std::filesystem::create_directories("gallery");
    ASSERT_TRUE(sheet.EncodeToPNG().size() > 0);
    std::vector<unsigned char> png = sheet.EncodeToPNG();
    FILE* f = std::fopen("gallery/items.png", "wb");
    ASSERT_TRUE(f);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
}

}  // namespace
