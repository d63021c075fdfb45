// The press feedback and the mode toggles on the real pages, pressed through the input path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/common/UI_React.h"
#include "ui/songs/UI_SongWidgets.h"
#include "ui/testing/EconomyFixture.h"

namespace {

class PressFeedbackTest : public ui_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        BootEconomy();
    }
    void TearDown() override {
        engine::Input::Reset();
        EconomyFixture::TearDown();
    }
    // The centre of a control on the screen.
    static engine::Vector2 Centre(engine::Component& c) {
        engine::Vector3 corners[4];
        dynamic_cast<engine::ui::RectTransform*>(c.transform())->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
    }
    void Pointer(bool down, engine::Vector2 at) {
        engine::Input::FeedMouseButton(0, down, at);
        engine::Input::BeginFrame();
        Frame(0.02f);
    }
    std::vector<engine::ui::Button*> LiveButtons() {
        std::vector<engine::ui::Button*> out;
        for (auto* b : world.FindObjectsOfType<engine::ui::Button>())
            if (b->gameObject()->activeInHierarchy()) out.push_back(b);
        return out;
    }
};

}  // namespace

// Every button of the song list, the skin screen, the store and the own-song bar gives press feedback.
TEST_F(PressFeedbackTest, TheButtonsOfTheSongSkinAndStorePagesShrinkWhileHeld) {
    for (const char* page : {"SongList_Full", "Skin", "Store", "Workshop"}) {
        ShowFull(page);
        const char* panel = std::string(page) == "SongList_Full" ? "SongListFull"
                            : std::string(page) == "Skin"        ? "SkinPanel"
                            : std::string(page) == "Store"       ? "StorePanel"
                                                                 : "AISongBar";
        int buttons = 0;
        for (auto* b : LiveButtons()) {
            // Only the page's own panel is checked; the bars around it belong to other pages.
            engine::Transform* t = b->transform();
            while (t && t->gameObject()->name() != panel) t = t->parent();
            if (!t) continue;
            ++buttons;
            EXPECT_NE(b->GetComponent<UI_React>(), nullptr) << page << ": " << b->gameObject()->name();
        }
        EXPECT_GT(buttons, 0) << page;
    }

    // Held, the store's mail button is at 0.95; let go, it springs back to full size.
    ShowFull("Store");
    engine::ui::Button* mail = nullptr;
    for (auto* b : LiveButtons())
        if (b->gameObject()->name() == "Mail") mail = b;
    ASSERT_NE(mail, nullptr);
    const engine::Vector2 at = Centre(*mail);
    Pointer(true, at);
    EXPECT_NEAR(mail->transform()->localScale().x, 0.95f, 1e-4f);
    Pointer(false, at);
    Frames(20, 0.02f);
    EXPECT_NEAR(mail->transform()->localScale().x, 1.f, 1e-4f);
}

// The own-song bar's difficulties: the chosen one widens and the others narrow.
TEST_F(PressFeedbackTest, TheChosenDifficultyWidens) {
    ShowFull("Workshop");
    std::vector<UI_ModeItemToggle*> modes;
    for (auto* m : world.FindObjectsOfType<UI_ModeItemToggle>()) modes.push_back(m);
    ASSERT_EQ(modes.size(), 3u);
    UI_ModeItemToggle* hard = modes[2];
    ASSERT_EQ(hard->gameObject()->name(), "Hard");
    Pointer(true, Centre(*hard));
    Pointer(false, Centre(*hard));
    Frames(5);
    std::vector<float> widths;
    for (auto* m : modes) widths.push_back(m->gameObject()->GetComponent<engine::ui::LayoutElement>()->preferredWidth());
    EXPECT_EQ(widths, (std::vector<float>{240.f, 240.f, 320.f}));
}
