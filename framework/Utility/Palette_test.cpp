/*
 * Tests the colour sets of a palette and the control that paints them. The first two tests use a
 * bare palette. The PaletteControlTest cases build a button with a gradient, a drop shadow and a
 * shadow image, drive the control by calling its handlers and Update by hand, and read the colours
 * back through Shown. Where a test asks whether anything was written at all, it looks at the
 * images' vertex dirty flags, which Settle resets beforehand.
 */
#include "framework/Utility/Palette.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace ZelkorGames {
namespace {

using engine::Color;
using State = PaletteControl::SelectionState;

// The colours differ from field to field, so a set built from the wrong field fails its
// comparison. The two add colours keep their defaults.
SelectablePalette MakePalette() {
    SelectablePalette p;
    p.normalColorV1 = {0.98f, 0.5f, 0.f, 1.f};
    p.normalColorV2 = {0.2f, 0.3f, 0.4f, 1.f};
    p.disabledColorV1 = {0.5f, 0.5f, 0.5f, 1.f};
    p.disabledColorV2 = {0.25f, 0.25f, 0.25f, 1.f};
    p.shadowNormalColor = {0.f, 0.f, 0.f, 0.5f};
    p.shadowDisabledColor = {0.1f, 0.1f, 0.1f, 0.25f};
    return p;
}

TEST(SelectablePalette, SetsPerStateAreUnclampedSums) {
    SelectablePalette p = MakePalette();
    const Color h = p.addHighlightedColor, pr = p.addPressedColor;
    // Both increments have an alpha of 0, so highlighting and pressing leave the opacity alone:
    // the shadow stays at 0.5.
    EXPECT_EQ(h, (Color{0.05f, 0.05f, 0.05f, 0.f}));
    EXPECT_EQ(pr, (Color{0.1f, 0.1f, 0.1f, 0.f}));
    // One expected set serves two rows below, because the selected colours are defined as the
    // highlighted ones. It is built by the same additions as in the palette, so rounding cannot
    // make them differ.
    const PaletteSet highlighted{p.shadowNormalColor + h, p.normalColorV1 + h, p.normalColorV2 + h};
    struct Case {
        const char* state;
        PaletteSet got, expected;
    };
    const Case cases[] = {
        {"normal", p.GetNormalColor(), {p.shadowNormalColor, p.normalColorV1, p.normalColorV2}},
        {"highlighted", p.GetHighlightedColor(), highlighted},
        {"pressed", p.GetPressedColor(), {p.shadowNormalColor + pr, p.normalColorV1 + pr, p.normalColorV2 + pr}},
        {"selected", p.GetSelectedColor(), highlighted},
        {"disabled", p.GetDisabledColor(), {p.shadowDisabledColor, p.disabledColorV1, p.disabledColorV2}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.state;
    // The red of normalColorV1 is 0.98, and adding 0.05 takes it above 1.
    EXPECT_FLOAT_EQ(p.GetHighlightedColor().color1.r, 1.03f);  // not clamped
    EXPECT_EQ(p.selectedColorV2(), p.highlightedColorV2());
    EXPECT_EQ(p.shadowSelectedColor(), p.shadowHighlightedColor());
    EXPECT_EQ(p.shadowPressedColor(), p.shadowNormalColor + pr);
}

TEST(SelectablePalette, ReadsColoursFromItsAssetFields) {
    SelectablePalette p;
    // Covers two colour forms, a hex string and an array of four numbers.
    p.FromJson(nlohmann::json::parse(R"({"normalColorV1": "#FF8000", "shadowDisabledColor": [0, 0, 0, 0.5]})"));
    // Hex 80 is 128, so green is 128/255, about 0.502. Six digits carry no alpha, which then
    // becomes 1.
    EXPECT_EQ(p.normalColorV1, (Color{1.f, 128 / 255.f, 0.f, 1.f}));
    EXPECT_EQ(p.shadowDisabledColor, (Color{0.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(p.addPressedColor, (Color{0.1f, 0.1f, 0.1f, 0.f}));  // default kept
    try {
        p.FromJson(nlohmann::json::parse(R"({"disabledColorV2": "#XYZ"})"));
        FAIL() << "a bad colour was taken";
    } catch (const std::exception& e) {
        // The quotes are part of the search, as FromJson puts them around the field name.
        EXPECT_NE(std::string(e.what()).find("\"disabledColorV2\""), std::string::npos) << e.what();
    }
}

// A button with a gradient and a drop shadow, and a shadow image below it.
class PaletteControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* canvasGo = world.CreateGameObject("Canvas");
        canvasGo->AddComponent<engine::ui::Canvas>();
        buttonGo = world.CreateGameObject("Btn", canvasGo->transform());
        engine::ui::EnsureRectTransform(*buttonGo);
        button = buttonGo->AddComponent<engine::ui::Button>();
        image = buttonGo->AddComponent<engine::ui::Image>();
        gradient = buttonGo->AddComponent<Gradient>();
        shadow = buttonGo->AddComponent<engine::ui::Shadow>();
        engine::GameObject* shadowGo = world.CreateGameObject("Shadow", buttonGo->transform());
        engine::ui::EnsureRectTransform(*shadowGo);
        shadowImage = shadowGo->AddComponent<engine::ui::Image>();

        // Added after the button, because Awake looks for a Selectable on the same object.
        control = buttonGo->AddComponent<PaletteControl>();
        control->gradient = gradient;
        control->shadowImage = shadowImage;
        control->shadowComponent = shadow;
        // SetPalette paints at once, so the three targets must be in place first; one assigned
        // later would keep its old colour until the next paint.
        control->SetPalette(&palette);
        Settle();
    }
    // The registry is static and outlives the fixture's world, so it must not keep entries for
    // these graphics.
    void TearDown() override { engine::ui::CanvasUpdateRegistry::Clear(); }

    // Rebuilding resets the dirty flags of both images, so a later check sees only what was
    // written after this call.
    void Settle() {
        image->Rebuild();
        shadowImage->Rebuild();
    }
    // Has the shape of a PaletteSet, so a whole state compares in one step. The drop shadow's
    // colour is not in it and needs its own check.
    PaletteSet Shown() const { return {shadowImage->color(), gradient->Vertex1(), gradient->Vertex2()}; }

    engine::World world;
    SelectablePalette palette = MakePalette();
    engine::GameObject* buttonGo = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::Image* shadowImage = nullptr;
    engine::ui::Shadow* shadow = nullptr;
    Gradient* gradient = nullptr;
    PaletteControl* control = nullptr;
};

TEST_F(PaletteControlTest, FindsItsSelectableAndPaintsOnSetPalette) {
    // SetUp never assigns the selectable, so Awake must have found it.
    EXPECT_EQ(control->selectable.get(), button);
    EXPECT_EQ(Shown(), palette.GetNormalColor());
    EXPECT_EQ(shadow->effectColor(), palette.shadowNormalColor);

    SelectablePalette other = MakePalette();
    other.normalColorV1 = {0.f, 1.f, 0.f, 1.f};
    // The state is still Normal, so Update would see no change; the new colour can only come from
    // SetPalette itself.
    control->SetPalette(&other);
    EXPECT_EQ(gradient->Vertex1(), other.normalColorV1);
}

TEST_F(PaletteControlTest, ChangeColorWritesOnlyWhatDiffers) {
    // SetUp has already painted this set, so there is nothing to write.
    SelectablePalette::ChangeColor(palette.GetNormalColor(), shadowImage, shadow, gradient);
    EXPECT_FALSE(image->verticesDirty());
    EXPECT_FALSE(shadowImage->verticesDirty());

    PaletteSet nearly = palette.GetNormalColor();
    nearly.color1.r += 1e-6f;  // squared difference 1e-12: the same colour
    SelectablePalette::ChangeColor(nearly, shadowImage, shadow, gradient);
    EXPECT_FALSE(image->verticesDirty());

    PaletteSet second = palette.GetNormalColor();
    second.color2 = {1.f, 1.f, 1.f, 1.f};
    SelectablePalette::ChangeColor(second, shadowImage, shadow, gradient);
    // The gradient sits on the button's object, so its new colour dirties the button's own image.
    // The shadow image belongs to a child and is left alone.
    EXPECT_TRUE(image->verticesDirty());
    EXPECT_FALSE(shadowImage->verticesDirty());
    EXPECT_EQ(gradient->Vertex2(), second.color2);

    SelectablePalette::ChangeColor(palette.GetPressedColor(), nullptr, nullptr, nullptr);  // no targets: nothing
}

TEST_F(PaletteControlTest, StateFollowsTheFlagsInOrder) {
    struct Case {
        bool interactable, down, selected, inside;
        State expected;
    };
    // Rows with several flags set check the priority: selected with the pointer inside gives
    // Selected, and adding a press gives Pressed. A press counts even with the pointer outside,
    // and a button that is not interactable is Disabled whatever else is set.
    const Case cases[] = {
        {true, false, false, false, State::Normal},     {true, false, false, true, State::Highlighted},
        {true, false, true, true, State::Selected},     {true, true, true, true, State::Pressed},
        {true, true, false, false, State::Pressed},     {false, true, true, true, State::Disabled},
        {false, false, false, false, State::Disabled},
    };
    for (const auto& c : cases) {
        button->SetInteractable(c.interactable);
        control->isPointerDown = c.down;
        control->hasSelection = c.selected;
        control->isPointerInside = c.inside;
        EXPECT_EQ(control->currentSelectionState(), c.expected)
            << c.interactable << c.down << c.selected << c.inside;
    }
}

TEST_F(PaletteControlTest, RepaintsOnceAStateChanges) {
    engine::ui::PointerEventData e;
    // The handler only sets a flag; the colours change in the Update that follows.
    control->OnPointerEnter(e);
    control->Update();
    EXPECT_EQ(control->lastSelectionState, State::Highlighted);
    EXPECT_EQ(Shown(), palette.GetHighlightedColor());
    // The paint just made left dirty flags behind, which would hide whether the next Update writes
    // anything.
    Settle();
    control->Update();  // no change: nothing written
    EXPECT_FALSE(image->verticesDirty());

    control->OnPointerDown(e);
    control->Update();
    EXPECT_EQ(Shown(), palette.GetPressedColor());
    control->OnPointerUp(e);
    control->OnSelect();
    control->Update();
    // Selected and highlighted share their colours, so this shows that the pressed increment is
    // gone after the release.
    EXPECT_EQ(Shown(), palette.GetSelectedColor());
    control->OnDeselect();
    // The selection and the pointer flag must both be cleared before the state is Normal again.
    control->OnPointerExit(e);
    control->Update();
    EXPECT_EQ(Shown(), palette.GetNormalColor());
}

TEST_F(PaletteControlTest, NonInteractableShowsDisabledWhateverThePointerDoes) {
    button->SetInteractable(false);
    engine::ui::PointerEventData e;
    control->OnPointerEnter(e);
    control->OnPointerDown(e);
    control->OnSelect();
    // All three flags are set, so only the interactable check, which comes first, can give
    // Disabled.
    control->Update();
    EXPECT_EQ(Shown(), palette.GetDisabledColor());
}

TEST_F(PaletteControlTest, HiddenWhilePressedComesBackAtRest) {
    engine::ui::PointerEventData e;
    control->OnPointerEnter(e);
    control->OnPointerDown(e);
    control->Update();
    // Stops the test here if the press was not painted, since a return to normal would then prove
    // nothing.
    ASSERT_EQ(Shown(), palette.GetPressedColor());
    // Runs OnDisable, which clears the flags but leaves the pressed colours on the graphics.
    control->SetEnabled(false);
    EXPECT_FALSE(control->isPointerInside || control->isPointerDown || control->hasSelection);
    control->SetEnabled(true);
    EXPECT_EQ(Shown(), palette.GetNormalColor());  // painted on enable
}

TEST_F(PaletteControlTest, ApplyPaintsAStateNowWithoutStoringIt) {
    control->ApplyToDisabled();
    EXPECT_EQ(Shown(), palette.GetDisabledColor());
    // The stored state is untouched, so an Update now would find Normal unchanged and leave the
    // disabled colours showing.
    EXPECT_EQ(control->lastSelectionState, State::Normal);
    control->ApplyToPressed();
    EXPECT_EQ(Shown(), palette.GetPressedColor());
    // Clears flags only and paints nothing, so ApplyToNormal has to follow.
    control->InstantClearState();
    control->ApplyToNormal();
    EXPECT_EQ(Shown(), palette.GetNormalColor());
}

}  // namespace
}  // namespace ZelkorGames
