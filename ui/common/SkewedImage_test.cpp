// Slanted images shear or move their mesh after the toolkit has built it; button colours follow a palette.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/ScreenReflection.h"
#include "ui/common/UI_SkewedImage.h"

namespace {

class SkewedImageTest : public ::testing::Test {
protected:
    template <class T>
    T* Make(engine::Vector2 size) {
        engine::GameObject* go = world.CreateGameObject("graphic");
        auto* rt = engine::ui::EnsureRectTransform(*go);
        rt->SetSizeDelta(size);
        return go->AddComponent<T>();
    }
    static std::vector<engine::Vector3> Positions(const engine::ui::Graphic& g) {
        std::vector<engine::Vector3> out;
        for (const auto& v : g.mesh()) out.push_back(v.position);
        return out;
    }
    engine::World world;
};

TEST_F(SkewedImageTest, SkewShearsTheQuadByTheHeightAndWidthFractions) {
    struct Case {
        engine::Vector2 size;
        float skewX, skewY;
        // How far the top edge moves right and the right edge moves up.
        float topShift, rightLift;
    };
    const Case cases[] = {
        {{100.f, 50.f}, 0.f, 0.f, 0.f, 0.f},
        {{100.f, 50.f}, 45.f, 0.f, 50.f, 0.f},   // the top edge moves by the full height
        {{100.f, 50.f}, 0.f, 45.f, 0.f, 100.f},  // the right edge rises by the full width
        {{100.f, 50.f}, -45.f, 45.f, -50.f, 100.f},
        // Without width or height there are no fractions to shear by: the mesh stays as built.
        {{0.f, 50.f}, 30.f, 30.f, 0.f, 0.f},
        {{100.f, 0.f}, 30.f, 30.f, 0.f, 0.f},
        {{0.f, 0.f}, 30.f, 30.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " skew " << c.skewX << "," << c.skewY);
        auto* plain = Make<engine::ui::Image>(c.size);
        plain->Rebuild();
        auto* skewed = Make<UI_SkewedImage>(c.size);
        skewed->SetSkew(c.skewX, c.skewY);
        skewed->Rebuild();
        const auto base = Positions(*plain), out = Positions(*skewed);
        ASSERT_EQ(out.size(), base.size());
        const engine::Rect r = plain->rectTransform()->rect();
        if (r.width > 0.f && r.height > 0.f) {
            ASSERT_FALSE(out.empty());
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].y));
            const bool top = base[i].y == r.yMax() && r.height > 0.f, right = base[i].x == r.xMax() && r.width > 0.f;
            EXPECT_NEAR(out[i].x, base[i].x + (top ? c.topShift : 0.f), 1e-3f) << i;
            EXPECT_NEAR(out[i].y, base[i].y + (right ? c.rightLift : 0.f), 1e-3f) << i;
        }
    }
}

TEST_F(SkewedImageTest, RawImageCornersMoveByTheirOwnOffsets) {
    auto* plain = Make<engine::ui::RawImage>({80.f, 40.f});
    plain->Rebuild();
    auto* raw = Make<UI_SkewedRawImage>({80.f, 40.f});
    raw->SetOffsetLeftButtom({1.f, 2.f, 0.f});
    raw->SetOffsetLeftTop({3.f, 4.f, 0.f});
    raw->SetOffsetRightTop({5.f, 6.f, 1.f});
    raw->SetOffsetRightButtom({7.f, 8.f, 0.f});
    raw->Rebuild();
    const auto base = Positions(*plain), out = Positions(*raw);
    ASSERT_EQ(out.size(), 4u);
    ASSERT_EQ(base.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 d = raw->GetOffsetVector(i);
        EXPECT_FLOAT_EQ(out[i].x, base[i].x + d.x) << i;
        EXPECT_FLOAT_EQ(out[i].y, base[i].y + d.y) << i;
        EXPECT_FLOAT_EQ(out[i].z, base[i].z + d.z) << i;
    }
    // Vertex 0 is the left-bottom corner, 2 the right-top; every index past 2 takes the right-bottom offset.
    EXPECT_LT(base[0].x, base[2].x);
    EXPECT_LT(base[0].y, base[2].y);
    EXPECT_FLOAT_EQ(raw->GetOffsetVector(7).x, 7.f);
    EXPECT_FLOAT_EQ(raw->GetOffsetVector(-1).x, 7.f);
}

TEST_F(SkewedImageTest, AButtonWithoutItsPaletteWarnsAndKeepsItsColours) {
    engine::GameObject* go = world.CreateGameObject("button");
    engine::ui::EnsureRectTransform(*go);
    auto* shadow = go->AddComponent<engine::ui::Image>();
    shadow->SetColor(engine::Color::Black());
    auto* control = go->AddComponent<UI_BtnVisualControl>();
    control->shadowImage = shadow;
    engine::LogCapture log;
    control->ChangeToPressedColor();
    control->ChangeToDisabledColor();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
    EXPECT_EQ(shadow->color(), engine::Color::Black());

    ZelkorGames::SelectablePalette palette;
    palette.shadowNormalColor = {0.2f, 0.2f, 0.2f, 1.f};
    control->SetPalette(&palette);
    EXPECT_EQ(shadow->color(), palette.shadowNormalColor);
    control->ChangeToHighlightedColor();
    const engine::Color highlighted = shadow->color();
    control->ChangeToSelectedColor();
    EXPECT_EQ(shadow->color(), highlighted);  // highlighted and selected look the same
    EXPECT_NEAR(highlighted.r, 0.25f, 1e-6f);
    control->usePalette = false;
    control->ChangeToPressedColor();
    EXPECT_EQ(shadow->color(), highlighted);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
}

// The shipped button palettes are of the button palette's own type, each named as its file, with a disabled
// look apart from its normal one.
TEST(ButtonPalettes, TheShippedOnesLoad) {
    RegisterScreenReflection();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TUNEWAY_SOURCE_ASSETS) + "/btnpalettes")) {
        auto p = engine::AssetDatabase::Load<UI_BtnVisualControlPalette>(entry.path().string());
        EXPECT_EQ(p->name(), entry.path().stem().string());
        EXPECT_NE(p->normalColorV1, p->disabledColorV1) << p->name();
        EXPECT_NE(p->shadowNormalColor, p->shadowDisabledColor) << p->name();
        ++count;
    }
    EXPECT_GE(count, 1);
}

}  // namespace
