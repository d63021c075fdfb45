// The treasure box overlay through its own buttons: taps pay coins and crack the box picture by picture, a
// broken box moves the three prizes and unlocks the won ones once, a new box only for a watched advert, the
// equip buttons wear only their own prize, and "Exit" closes the run once every prize is won.
#include "ui/economy/UI_AdGacha.h"

#include <gtest/gtest.h>

#include "framework/Utility/CoroutineManager.h"
#include "meta/ads/VIPManager.h"
#include "platform/localization/Localize.h"
#include "ui/testing/EconomyFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

class AdGachaTest : public ui_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Draws at the low end of each range unless a case says otherwise: 2 coins a tap, boxes of 5 taps.
        minerAsset.drawRange = [this](float min, float max) {
            if (min == 4.f && max == 6.f) return 5.f;
            if (min == 2.f && max == 4.f) return progress;
            return min;
        };
        BootEconomy();
        PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 2);
        run = ZelkorGames::CoroutineManager::Instance()->StartRoutine(miner->Mining());
        Frames(5);
        box = Find<UI_AdGacha>();
        // Three different prizes (the run may draw one item twice), shown as the run's opening view.
        miner->prize = {skins->GetHeadData("Head_01"), skins->GetBodyPaintData("BodyPaint_01"), skins->GetHeadData("Head_02")};
        if (box) box->OnStartMine(miner->prize);
    }
    // Taps the box button and lets the shake end.
    void Tap() {
        Press(box->mineBoxBtn.get());
        Frames(9);
    }
    std::string Label() { return box->mineBtnLocalize->Term(); }

    float progress = 3.7f;
    std::shared_ptr<engine::RoutineHandle> run;
    UI_AdGacha* box = nullptr;
};

TEST_F(AdGachaTest, TapsCrackTheBoxAndTheFirstBrokenBoxMovesEveryPrize) {
    ASSERT_TRUE(views->IsOverPageLive(MinerSystem::kPage, false));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Label(), "TreasureBox_Tutorial");
    EXPECT_FALSE(box->startBtn->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(box->rewardItems[0]->anchoredPosition().x, 630.f * 6.f / 15.f);

    // A box of 5 taps: picture 1 while 4 or 3 taps are left, 0 for 2 and 1.
    const int pictures[] = {1, 1, 0, 0, 2};  // the last tap breaks it and the new box slides in whole
    for (int i = 0; i < 5; ++i) {
        Tap();
        EXPECT_EQ(box->boxPicture(), pictures[i]) << "tap " << i;
        EXPECT_EQ(Coins(), 2 * (i + 1));
    }
    EXPECT_EQ(play.accumlateCurrencyAmount, 10);
    // 3.7 × 1.35 cut to 4: {6, 10, 15} to {2, 6, 11}; nothing won yet, so the box waits for an advert.
    EXPECT_EQ(miner->currentMineingRequireTimes, (std::array<int, 3>{2, 6, 11}));
    EXPECT_EQ(Label(), "TreasureBox_TapAd");
    EXPECT_TRUE(box->startBtn->gameObject()->activeSelf());
    Tap();                            // a tap on a broken box pays nothing
    EXPECT_EQ(Coins(), 10);
}

TEST_F(AdGachaTest, ANewBoxOnlyForAWatchedAdvertAndTheWonPrizesArePaidOnce) {
    progress = 4.f;  // 4 × 1.35 = 5.4: 5 points, then 4 a box
    for (int i = 0; i < 5; ++i) Tap();
    EXPECT_EQ(miner->currentMineingRequireTimes, (std::array<int, 3>{1, 5, 10}));

    ads->answers.push_back(RewardResult::Declined);
    Tap();  // asks for an advert; declined, the broken box stays
    Frames(5);
    EXPECT_EQ(miner->CurrentMineRequireTime, 0);
    EXPECT_EQ(ads->shown, 1);

    ads->answers.push_back(RewardResult::Success);
    Tap();  // the watched advert is the new box's first tap
    Frames(5);
    EXPECT_EQ(miner->CurrentMineRequireTime, 4);
    for (int i = 0; i < 4; ++i) Tap();
    Frames(12);  // the won prize shows a second after the break
    EXPECT_EQ(miner->currentMineingRequireTimes, (std::array<int, 3>{0, 1, 6}));
    ASSERT_TRUE(DialogLive());
    EXPECT_TRUE(miner->prize[0]->IsUnlock());
    EXPECT_TRUE(box->equipBtn[0]->gameObject()->activeSelf());
    EXPECT_FALSE(box->equipBtn[1]->gameObject()->activeSelf());
    EXPECT_FALSE(box->lockIcon[0]->activeSelf());
    TapDialog();
    EXPECT_FALSE(DialogLive());

    // Equipping slot 0 changes its own label and colour only.
    Press(box->equipBtn[0].get());
    EXPECT_EQ(box->equipBtnText[0]->Term(), "AlreadyEquip");
    EXPECT_EQ(box->equipPalette(0), box->equipedPalette);
    EXPECT_EQ(box->equipBtnText[1]->Term(), "Equip");
    EXPECT_EQ(box->equipPalette(1), box->normalPalette);
    const std::string& won = miner->prize[0]->id;
    switch (miner->prize[0]->Kind()) {
        case SkinListStatus::Head: EXPECT_EQ(skins->playerStatus.CurrentHead(), won); break;
        case SkinListStatus::Body: EXPECT_EQ(skins->playerStatus.CurrentBody(), won); break;
        case SkinListStatus::Board: EXPECT_EQ(skins->playerStatus.CurrentBoard(), won); break;
    }

    // The close button ends the run and leaves the overlay.
    Press(box->cancelBtn.get());
    Frames(10);
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FALSE(views->IsOverPageLive(MinerSystem::kPage, false));
}

TEST_F(AdGachaTest, TheBoxThatWinsTheLastPrizeLeavesOnlyExit) {
    progress = 4.f;
    for (int i = 0; i < 5; ++i) Tap();
    ads->answers.push_back(RewardResult::Success);
    Tap();
    Frames(5);
    for (int i = 0; i < 3; ++i) Tap();
    // The other two prizes are owned already (won elsewhere): this box's last tap wins the last one.
    miner->prize[1]->Unlock();
    miner->prize[2]->Unlock();
    Tap();
    Frames(12);
    EXPECT_TRUE(miner->IsMineTotalyFinish());
    EXPECT_EQ(Label(), "Exit");
    EXPECT_FALSE(box->minerBoxRoot->gameObject()->activeSelf());
    EXPECT_FALSE(box->cancelBtn->gameObject()->activeSelf());
    EXPECT_FALSE(box->startBtn->gameObject()->activeSelf());
    ASSERT_TRUE(DialogLive());
    TapDialog();
    Press(box->mineBoxBtn.get());  // "Exit"
    Frames(10);
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FALSE(views->IsOverPageLive(MinerSystem::kPage, false));
    EXPECT_EQ(ads->shown, 1);
}

}  // namespace
