/*
 * Checks the mesh an Image builds and the plain text left of a rich-text string. The fixture holds
 * one image of 200 by 100 units; its tests change the settings, rebuild, and compare the extent of
 * positions and uvs or the number of vertices. The rich-text test makes its own world, compares
 * tagged strings with their plain form, and then reads one tag's attribute through ReadRichText.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/World.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RichText.h"

namespace engine::ui {
namespace {

class ImageMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = world.CreateGameObject("Image");
        EnsureRectTransform(*go)->SetSizeDelta({200.f, 100.f});
        image = go->AddComponent<Image>();
    }
    void TearDown() override { CanvasUpdateRegistry::Clear(); }
    // x and u of the mesh's corners: min x, max x, min u, max u (and the same for y and v).
    std::array<float, 8> Extent() {
        image->Rebuild();
        // The minimums start at 1e9 and the maximums at -1e9, so the first vertex replaces both; a
        // mesh without vertices would return these start values.
        std::array<float, 8> e{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
        for (const auto& v : image->mesh()) {
            e[0] = std::min(e[0], v.position.x), e[1] = std::max(e[1], v.position.x);
            e[2] = std::min(e[2], v.uv0.x), e[3] = std::max(e[3], v.uv0.x);
            e[4] = std::min(e[4], v.position.y), e[5] = std::max(e[5], v.position.y);
            e[6] = std::min(e[6], v.uv0.y), e[7] = std::max(e[7], v.uv0.y);
        }
        return e;
    }
    World world;
    Image* image = nullptr;
};

TEST_F(ImageMeshTest, FilledImagesCutFromTheirOriginWithTheUvs) {
    struct Case {
        Image::FillMethod method;
        int origin;
        std::array<float, 8> want;  // x0, x1, u0, u1, y0, y1, v0, v1
    };
    // The rect runs from -100 to 100 in x and from -50 to 50 in y. A quarter of the width is 50,
    // so filling from the left keeps x -100 to -50 with u 0 to 0.25, and from the right x 50 to
    // 100 with u 0.75 to 1.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {-100, -50, 0, 0.25f, -50, 50, 0, 1}},
        {Image::FillMethod::Horizontal, 1, {50, 100, 0.75f, 1, -50, 50, 0, 1}},
        {Image::FillMethod::Vertical, 0, {-100, 100, 0, 1, -50, -25, 0, 0.25f}},
        {Image::FillMethod::Vertical, 1, {-100, 100, 0, 1, 25, 50, 0.75f, 1}},
    };
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.25f);
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        // fillMethod and fillOrigin are plain fields, so setting them marks nothing; the mesh has
        // to be marked by hand before the next rebuild.
        image->SetVerticesDirty();
        EXPECT_EQ(Extent(), c.want) << static_cast<int>(c.method) << " " << c.origin;
    }
    image->SetFillAmount(0.f);
    image->Rebuild();
    EXPECT_TRUE(image->mesh().empty());
}

TEST_F(ImageMeshTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    Sprite square;
    square.rect = {0, 0, 64, 64};
    image->SetSprite(&square);
    image->preserveAspect = true;
    EXPECT_EQ(Extent(), (std::array<float, 8>{-50, 50, 0, 1, -50, 50, 0, 1}));
    // Without a border a sliced image is one quad.
    image->preserveAspect = false;
    image->type = Image::Type::Sliced;
    image->SetVerticesDirty();
    image->Rebuild();
    EXPECT_EQ(image->mesh().size(), 4u);
}

TEST(RichTextTest, PlainTextDropsTheKnownTagsOnly) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // Unknown names such as u, and a tag without its closing bracket, stay as text. Inside noparse
    // tags stay too, up to its end tag or the end of the string, and a bracket from inside it
    // forms no tag with the b> that follows.
    const Case cases[] = {
        {"<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>3", "Lv 3"},
        {"Not enough <sprite=0>! <sprite name=\"coin\">", "Not enough ! "},
        {"<color=#E52400><b>300</b></color>", "300"},
        {"a < b <u>c</u> <size=5", "a < b <u>c</u> <size=5"},
        {"<space=20>x<SIZE=50%>y</size>", "xy"},
        {"a<br>b", "a\nb"},
        {"<noparse><b>x</b></noparse>y", "<b>x</b>y"},
        {"<noparse><</noparse>b>bold?", "<b>bold?"},
        {"<noparse><color=red>", "<color=red>"},
    };
    World world;
    Text* t = world.CreateGameObject("Text")->AddComponent<Text>();
    for (const Case& c : cases) {
        t->SetText(c.text);
        EXPECT_EQ(t->PlainText(), c.plain) << c.text;
    }
    CanvasUpdateRegistry::Clear();
    std::string_view name, value;
    ReadRichText("<sprite name=\"coin\" tint=1>", [&](const RichTextToken& tok) {
        name = tok.name;
        if (auto v = RichTextAttribute(tok.attributes, "name")) value = *v;
    });
    EXPECT_EQ(name, "sprite");
    EXPECT_EQ(value, "coin");
}

}  // namespace
}  // namespace engine::ui
