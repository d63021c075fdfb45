// The gallery: a frame of every screen, dialog and overlay, at 540 × 960 and at 1080 × 1920, in English and in
// Simplified Chinese, written to gallery/<shape>-<language>/ under the build folder (or TUNEWAY_GALLERY_DIR)
// and checked: texts inside their rects and apart from each other, no markup shown as text, nothing over a
// modal box's dimming but the box. The item pictures have their own sheet (ItemPictures_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/DataAsset.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/ads/VIPManager.h"
#include "platform/localization/Localization.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/common/ScriptLocalization.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/testing/EconomyFixture.h"
#include "ui/testing/Gallery.h"

namespace {

struct Look {
    int width, height;
    const char* language;
};

class GalleryTest : public ui_testing::EconomyFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The shipped items, so each shows its own picture.
        const std::string resources = std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/";
        skinAsset.FromJson(engine::AssetDatabase::ReadJson(resources + "PlayerSkinData.json")["fields"]);
        coinAsset.FromJson(engine::AssetDatabase::ReadJson(resources + "CurrencySystem.json")["fields"]);
        const Look look = GetParam();
        engine::ui::Screen::SetResolution(look.width, look.height);
        dir = (std::getenv("TUNEWAY_GALLERY_DIR") ? std::string(std::getenv("TUNEWAY_GALLERY_DIR")) : std::string("gallery")) + "/" +
              std::to_string(look.width) + "x" + std::to_string(look.height) + "-" + look.language;
        std::filesystem::create_directories(dir);
        song = std::make_shared<RuntimeSongData>();
        song->metadata.title = "Signal Bloom";
        song->metadata.author = "Tuneway Studio";
        song->difficulty = SongDifficulty::Hard;
    }
    void TearDown() override {
        MainGamePlayData::currentSongData.reset();
        EconomyFixture::TearDown();
    }

    void Shoot(const std::string& name, const std::string& modalRoot = "") {
        Frames(12, 0.05f);
        std::string error;
        std::vector<std::string> found;
        ASSERT_TRUE(ui_testing::ShootAndCheck(world, GetParam().width, GetParam().height, dir, {name, modalRoot}, found, error)) << error;
        problems.insert(problems.end(), found.begin(), found.end());
    }
    void Overlay(const std::string& page, const std::string& name = "") {
        views->ShowOverlayViewPage(page);
        Shoot(name.empty() ? page : name);
        views->LeaveOverlayViewPage(page);
        Frames(8, 0.05f);
    }

    std::string dir;
    std::shared_ptr<RuntimeSongData> song;
    std::vector<std::string> problems;
};

TEST_P(GalleryTest, EveryScreenReadsClearly) {
    BootEconomy();
    platform::Localization::SetCurrentLanguage(GetParam().language);
    Frames(3);
    MainGamePlayData::currentSongData = song;

    for (const char* page : {"Home", "SongList_Full", "Skin", "Store"}) {
        ShowFull(page);
        Shoot(page);
    }
    ShowFull("Home");
    for (const char* page : {"SettingWindow", "Credit", "LuckyDraw", "LuckyDrawInfo", "CloudSave", "FirstGift", "TimeSoda", "UserLevelUp",
                             "SelectMusicSource", "Share"})
        Overlay(page);
    ShowFull("Skin");
    Overlay("Tutorial_Skin");

    // Dialogs: a one-button box, then the two-button box that follows it.
    ShowFull("Home");
    using platform::Localization;
    UI_MessageBox::Show("", Localization::GetTranslation("Tutorial/Tutorial_Heart"),
                        {BtnWrapper{Localization::GetTranslation("Confirm"), nullptr, BtnColor::PinkYellow, true}}, "TutorialHeart");
    Shoot("MessageBox_OneButton", "MessageBox");
    UI_MessageBox::Close();
    Frames(10, 0.05f);
    // As the back key asks when nothing is left to go back to.
    UI_MessageBox::Show(ScriptLocalization::Info(), ScriptLocalization::QuitAppCheckMsg(),
                        {{ScriptLocalization::Confirm(), [] {}, BtnColor::Pink, true}, {ScriptLocalization::Cancel(), [] {}, BtnColor::Green, true}},
                        "", nullptr, BtnLayout::Horizon, nullptr, true);
    Shoot("MessageBox_TwoButtons", "MessageBox");
    UI_MessageBox::Close();
    Frames(10, 0.05f);

    // The prizes: a skin, then the lucky draw's song.
    PrizeData skin;
    skin.iconSprite = skins->headDatas[3]->itemSprite;
    skin.rewardType = RewardType::SkinHead;
    skin.DisplayText = Localization::GetTranslation("Head");
    UI_GetReward::Show({skin}, nullptr);
    Frames(50, 0.05f);  // the title, then the prize pops in
    Shoot("GetReward_Skin");
    UI_GetReward::Close();
    Frames(10, 0.05f);
    PrizeData songPrize;
    songPrize.rewardType = RewardType::Other;
    songPrize.DisplayText = "<sprite=3>Signal Bloom<size=70%><color=#4AA3FF> (Normal)</color></size>\n<size=60%><color=#C6C6C6>Tuneway Studio</color></size>";
    UI_GetReward::Show({songPrize}, nullptr);
    Frames(50, 0.05f);
    Shoot("GetReward_Song");
    UI_GetReward::Close();
    Frames(10, 0.05f);

    // The treasure box after a play.
    Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 2);
    auto run = ZelkorGames::CoroutineManager::Instance()->StartRoutine(miner->Mining());
    Shoot("AdGacha");
    miner->CancelMin();
    Frames(10, 0.05f);

    // The play and what shows over it.
    ShowFull("Play");
    Shoot("Play");
    for (const char* page : {"Pause", "Continue", "SongLoading", "Tutorial_NoteHit", "Tutorial_NotePath", "Tutorial_NoteTap"}) Overlay(page);

    // A full-combo result.
    play.LastGameResultInfo = MainGamePlayData::GameResultInfo(song, true, 1.f, 1.f, 123456, {}, {1, 12}, true);
    MainGamePlayData::isLastGameHighScore = true;
    if (auto* page = world.FindObjectsOfType<UI_ResultInfo>(true).front()) {
        page->mainGamePlayData = &play;
        page->nextSongData = song;
    }
    ShowFull("Result");
    Frames(80, 0.05f);
    Shoot("Result_FullCombo");

    FILE* report = std::fopen((dir + "/problems.txt").c_str(), "w");
    for (const std::string& p : problems) {
        ADD_FAILURE() << p;
        if (report) std::fprintf(report, "%s\n", p.c_str());
    }
    if (report) std::fclose(report);
}

INSTANTIATE_TEST_SUITE_P(Looks, GalleryTest,
                         ::testing::Values(Look{540, 960, "en"}, Look{540, 960, "zh-CN"}, Look{1080, 1920, "en"}, Look{1080, 1920, "zh-CN"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name = std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.language;
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
