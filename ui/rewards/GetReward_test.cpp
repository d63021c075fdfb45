// The reward dialog on its real page: prizes one by one with a tap after each, shows that wait their turn with
// their completions, an empty list, and the pictures by kind of prize.
#include "ui/rewards/UI_GetReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "ui/common/UI_SkewedImage.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/testing/ScreenFixture.h"
#include "viewsystem/ViewElement.h"

namespace {

class GetRewardTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Boot();
        ShowFull("Home");
        dialog = world.FindObjectsOfType<UI_GetReward>(true).front();
    }
    bool Live() { return views->IsOverPageLive(UI_GetReward::kPage, false); }
    // Runs the pop-in of a prize (1.3 s) and taps its tip.
    void Tap() {
        Frames(14);
        dialog->tipExitTap->GetComponent<engine::ui::Button>()->Press();
        Frame();
    }
    static PrizeData Prize(const std::string& name, RewardType type = RewardType::Other) {
        PrizeData p;
        p.DisplayText = name;
        p.rewardType = type;
        return p;
    }
    UI_GetReward* dialog = nullptr;
};

TEST_F(GetRewardTest, PrizesWaitForATapEachAndAShowWhileUpWaitsItsTurnWithItsCompletion) {
    std::vector<std::string> done;
    UI_GetReward::Show({Prize("Neon head"), Prize("<b>Gold</b> board")}, [&] { done.push_back("first"); });
    UI_GetReward::Show({Prize("Lucky soda")}, [&] { done.push_back("second"); });
    EXPECT_EQ(UI_GetReward::QueuedCount(), 1u);
    Frames(6);  // the page shows, then the title waits 0.5 s
    EXPECT_TRUE(Live());
    EXPECT_EQ(dialog->titleText->text(), platform::Localization::GetTranslation("NewItemUnlock"));
    EXPECT_EQ(dialog->itemNameText->text(), "Neon head");
    Frames(30);
    EXPECT_EQ(dialog->itemNameText->text(), "Neon head");  // until the player taps
    Tap();
    // A prize's name is rich text: the caller's tags style it (callers escape what comes from outside).
    EXPECT_EQ(dialog->itemNameText->text(), "<b>Gold</b> board");
    Tap();
    EXPECT_TRUE(done.empty());  // 0.2 s after the last tap
    Frames(3);
    EXPECT_EQ(done, std::vector<std::string>{"first"});

    // The waiting show comes next, with its own completion.
    Frames(10);
    EXPECT_TRUE(Live());
    EXPECT_EQ(dialog->itemNameText->text(), "Lucky soda");
    Tap();
    Frames(10);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Live());
    EXPECT_EQ(UI_GetReward::QueuedCount(), 0u);
}

TEST_F(GetRewardTest, AnEmptyListShowsNothingAndCompletesAtOnce) {
    int completed = 0;
    UI_GetReward::Show({}, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_FALSE(Live());
    EXPECT_EQ(UI_GetReward::QueuedCount(), 0u);
}

TEST_F(GetRewardTest, AWonSongFliesToTheSongListTabWithTheNavigationBarShownForTheFlight) {
    bool finished = false;
    UI_GetReward::Show({Prize("Night Drive", RewardType::Song)}, [&] { finished = true; });
    Frames(6);
    Tap();
    Frames(3);
    EXPECT_TRUE(views->IsOverPageLive("NavigationBar", false));
    for (int i = 0; i < 60 && !finished; ++i) Frame();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(views->IsOverPageLive("NavigationBar", false));
}

TEST_F(GetRewardTest, PicturesAndBadgeFollowTheKindOfPrize) {
    struct Case {
        RewardType type;
        SongDifficulty pack;
        bool badge, sprite, cover, tape, frame;
    };
    const Case cases[] = {
        {RewardType::SkinHead, SongDifficulty::Easy, false, true, false, false, false},
        {RewardType::SkinBody, SongDifficulty::Easy, true, true, false, false, false},
        {RewardType::SkinBoard, SongDifficulty::Easy, true, true, false, false, false},
        {RewardType::Pack, SongDifficulty::Normal, false, false, true, true, false},
        {RewardType::Pack, SongDifficulty::Last, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PrizeData p = Prize("prize", c.type);
        p.iconSprite = "star";
        p.songPackType = c.pack;
        dialog->SetIcon(p);
        EXPECT_EQ(dialog->typeIcon->enabled(), c.badge);
        EXPECT_EQ(dialog->image->gameObject()->activeSelf(), c.sprite);
        EXPECT_EQ(dialog->packCover->gameObject()->activeSelf(), c.cover);
        EXPECT_EQ(dialog->tapeView->gameObject()->activeSelf(), c.tape);
        EXPECT_EQ(dialog->tapePackView->activeSelf(), c.frame);
    }
}

}  // namespace
