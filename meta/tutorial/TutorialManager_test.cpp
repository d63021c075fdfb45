#include "meta/tutorial/TutorialManager.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/JuicyText.h"
#include "game/songs/RuntimeSongData.h"
#include "game/testing/PlayNotesScene.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/testing/FreshState.h"
#include "meta/testing/OverlayPages.h"
#include "meta/tutorial/TutorialAutoplay.h"
#include "platform/localization/Localization.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Type = TutorialManager::TutorialType;

constexpr float kDt = 1.f / 60.f;

// A road of 3 s from a Start record to an End record.
const std::vector<PathNoteData> kPattern = {
    {0.f, 0.f, PathStat::Start}, {1.5f, 0.8f, PathStat::Middle}, {3.f, -0.4f, PathStat::End}};

class TutorialManagerTest : public ::testing::Test, protected testing_support::PlayNotesScene {
protected:
    void SetUp() override {
        ZelkorGames::CoroutineManager::ResetForNewWorld();
        ZelkorGames::GlobalTimer::Instance();
        tutorial = world.CreateGameObject("tutorial")->AddComponent<TutorialManager>();
        for (auto* text : {&tutorial->tutorialTextDes, &tutorial->tutorialTextMission}) {
            engine::GameObject* go = world.CreateGameObject("text");
            go->AddComponent<engine::ui::Text>();
            *text = go->AddComponent<ZelkorGames::JuicyText>();
        }
        tutorial->mainGamePlayData = &play;
        tutorial->player = player;
        tutorial->Init();
        tutorial->pathNoteDatas = kPattern;
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) {
            events.push_back(name);
            if (name.rfind("show_", 0) == 0) goals.push_back(tutorial->tutorialMissionValue_max);
        };
        song = std::make_shared<RuntimeSongData>();
        song->sheet = std::make_shared<GameSheet>();
        MainGamePlayData::currentSongData = song;
    }
    void TearDown() override {
        MainGamePlayData::currentSongData.reset();
        AnalyticsManager::LogCustomEventImpl = nullptr;
        TutorialManager::SetIsSimpleTutorial(false);
    }
    void Sheet(bool taps, bool paths) {
        song->sheet->tapNoteDatas.clear();
        song->sheet->pathNoteDatas.clear();
        if (taps) song->sheet->tapNoteDatas.push_back(TapNoteData{5.f});
        if (paths) song->sheet->pathNoteDatas = kPattern;
    }
    void Tick() {
        engine::Time::BeginFrame(kDt);
        world.Tick();
    }
    // One frame: the player hits every practice note that came up (when hitting), then the routine steps.
    bool Step(engine::Routine& routine) {
        engine::Time::BeginFrame(kDt);
        world.Tick();
        const auto& notes = tutorial->lessonNotes();
        if (notes.size() < seen) seen = 0;
        for (; hitting && seen < notes.size(); ++seen) tutorial->AddTutorialMissionValue();
        engine::StepScope step(kDt, kDt);
        return routine.MoveNext();
    }
    // Runs to the end; false when it did not end within the frames given.
    bool RunToEnd(engine::Routine& routine, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames; ++i)
            if (!Step(routine)) return true;
        return false;
    }

    meta_testing::FreshState fresh;
    TutorialManager* tutorial = nullptr;
    std::shared_ptr<RuntimeSongData> song;
    std::vector<std::string> events;
    std::vector<int> goals;
    bool hitting = true;
    std::size_t seen = 0;
};

// The due lessons run in the fixed order normal, tap, path, each with the goal of the mode; a lesson comes only
// while it is not stored as finished and (tap, path) when the song has notes of its kind.
TEST_F(TutorialManagerTest, DueLessonsRunInOrderWithTheGoalsOfTheMode) {
    struct Case {
        const char* name;
        bool simple, taps, paths;
        std::vector<Type> finishedBefore;
        std::vector<std::string> events;
        std::vector<int> goals;
    } cases[] = {
        {"full mode, a song with taps and roads", false, true, true, {},
         {"show_newplayer1", "click_newplayer1", "show_newplayer3", "click_newplayer3", "show_newplayer2", "click_newplayer2"},
         {3, 3, 64}},
        {"simple mode: the normal lesson is its page only", true, true, true, {},
         {"show_newplayer1", "click_newplayer1", "show_newplayer3", "click_newplayer3", "show_newplayer2", "click_newplayer2"},
         {0, 1, 32}},
        {"a song of normal notes only", false, false, false, {}, {"show_newplayer1", "click_newplayer1"}, {3}},
        {"no taps: the tap lesson waits for a song with taps", false, false, true, {Type::Normal},
         {"show_newplayer2", "click_newplayer2"}, {64}},
        {"every lesson finished", false, true, true, {Type::Normal, Type::Tap, Type::Path}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meta_testing::FreshState state;
        events.clear();
        goals.clear();
        TutorialManager::SetIsSimpleTutorial(c.simple);
        Sheet(c.taps, c.paths);
        for (Type t : c.finishedBefore) TutorialManager::MarkTutorialShowed(t);

        auto routine = tutorial->TryShowTutorial();
        ASSERT_TRUE(RunToEnd(routine));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(goals, c.goals);
        EXPECT_FALSE(tutorial->isInTutorial);
        EXPECT_TRUE(MainGamePlayData::isGameReady);
        EXPECT_TRUE(TutorialManager::CheckIfTutorialShowed(Type::Normal));
        const bool tapBefore = std::find(c.finishedBefore.begin(), c.finishedBefore.end(), Type::Tap) != c.finishedBefore.end();
        EXPECT_EQ(TutorialManager::CheckIfTutorialShowed(Type::Tap), c.taps || tapBefore);
        const bool pathBefore = std::find(c.finishedBefore.begin(), c.finishedBefore.end(), Type::Path) != c.finishedBefore.end();
        EXPECT_EQ(PlayerPrefsProvider::GetInt("TutorialStep_Path", 0), c.paths || pathBefore ? 1 : 0);
    }
}

// After the last lesson the notes stand still for 1.5 s, then "Show time" and the play goes on; when no lesson
// is due the play goes on at once.
TEST_F(TutorialManagerTest, TheLastLessonEndsWithAPauseAndNoLessonWithNone) {
    Sheet(false, false);
    auto routine = tutorial->TryShowTutorial();
    EXPECT_TRUE(Step(routine));
    EXPECT_TRUE(tutorial->isInTutorial);
    int stillFrames = 0;
    while (Step(routine))
        if (!MainGamePlayData::isGameReady) ++stillFrames;
    EXPECT_NEAR(stillFrames * kDt, 1.5f, 2.5f * kDt);
    Tick();  // the line pops in on the next frame
    EXPECT_EQ(tutorial->tutorialTextDes->textComponent()->text(), platform::Localization::GetTranslation("Tutorial/ShowTime"));

    auto again = tutorial->TryShowTutorial();
    EXPECT_FALSE(Step(again));
    EXPECT_FALSE(tutorial->isInTutorial);
}

// The normal lesson's notes come every 1.875 s, 2 s ahead of the clock, on eight different places in a row
// (never the centre), then the same order again.
TEST_F(TutorialManagerTest, NormalNotesTakeTheEightPlacesInTurn) {
    Sheet(false, false);
    hitting = false;
    auto routine = tutorial->TryShowTutorial();
    std::vector<engine::Vector3> places;
    std::vector<float> spawnClocks;
    for (int i = 0; i < 60 * 30 && places.size() < 9; ++i) {
        ASSERT_TRUE(Step(routine));
        const auto& notes = tutorial->lessonNotes();
        if (notes.size() > places.size()) {
            places.push_back(notes.back()->destinationPos);
            spawnClocks.push_back(notes.back()->beatTime - 2.f);
            EXPECT_NEAR(notes.back()->beatTime - 2.f, play.gameTimeCounter, 1e-4f);
        }
    }
    ASSERT_EQ(places.size(), 9u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(places[i], NormalNoteData::GetDestinationPointByNoteTrack(tutorial->randomTrackPool[i])) << i;
        EXPECT_FALSE(places[i] == engine::Vector3{}) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(places[i] == places[j]) << i << " " << j;
    }
    EXPECT_EQ(places[8], places[0]);
    for (std::size_t i = 1; i < spawnClocks.size(); ++i) EXPECT_NEAR(spawnClocks[i] - spawnClocks[i - 1], 1.875f, 1.5f * kDt);
    for (int i = 0; i < 3; ++i) tutorial->AddTutorialMissionValue();
    ASSERT_TRUE(RunToEnd(routine));
    EXPECT_TRUE(tutorial->lessonNotes().empty());
    for (auto* note : NoteBehaviour_Tap::allTapBehaviours) EXPECT_FALSE(note->isTutorialUse);
}

// A road pattern without a complete road is refused at load with a logged error; the path lesson is then skipped
// (and stays due) instead of holding the play forever.
TEST_F(TutorialManagerTest, APathPatternWithoutACompleteRoadIsRefusedAndTheLessonSkipped) {
    struct Case {
        const char* name;
        const char* json;
        bool accepted;
    } cases[] = {
        {"no records", R"({"pathNoteDatas": []})", false},
        {"no pattern at all", R"({})", false},
        {"a Start without End", R"({"pathNoteDatas": [{"beatTime": 0, "notePathStat": "Start"}, {"beatTime": 1, "notePathStat": "Middle"}]})", false},
        {"an End before its Start", R"({"pathNoteDatas": [{"beatTime": 0, "notePathStat": "End"}, {"beatTime": 1, "notePathStat": "Start"}]})", false},
        {"an unknown kind", R"({"pathNoteDatas": [{"beatTime": 0, "notePathStat": "Begin"}]})", false},
        {"a beat time missing", R"({"pathNoteDatas": [{"notePathStat": "Start"}, {"beatTime": 1, "notePathStat": "End"}]})", false},
        {"Start to End", R"({"pathNoteDatas": [{"beatTime": 0, "path_angle": 0.5, "notePathStat": "Start"}, {"beatTime": 2, "notePathStat": 2}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        tutorial->pathNoteDatas = kPattern;
        EXPECT_EQ(tutorial->LoadSceneData(nlohmann::json::parse(c.json)), c.accepted);
        EXPECT_EQ(tutorial->pathNoteDatas.empty(), !c.accepted);
        EXPECT_EQ(capture.Contains("the path lesson is skipped"), !c.accepted);
    }

    tutorial->pathNoteDatas.clear();
    TutorialManager::MarkTutorialShowed(Type::Normal);
    Sheet(false, true);
    engine::LogCapture capture;
    auto routine = tutorial->TryShowTutorial();
    ASSERT_TRUE(RunToEnd(routine, 60));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(TutorialManager::CheckIfTutorialShowed(Type::Path));
    EXPECT_TRUE(capture.Contains("Tutorial: the path lesson has no complete road to practise on; it is skipped"));
}

// A lesson that has nothing to spawn its practice notes from is skipped with a logged error (and stays due).
TEST_F(TutorialManagerTest, ALessonWithoutItsNoteTemplateIsSkipped) {
    play.noteObjectTemplate = nullptr;
    Sheet(false, false);
    engine::LogCapture capture;
    auto routine = tutorial->TryShowTutorial();
    ASSERT_TRUE(RunToEnd(routine, 60 * 10));
    EXPECT_FALSE(tutorial->isInTutorial);
    EXPECT_FALSE(TutorialManager::CheckIfTutorialShowed(Type::Normal));
    EXPECT_TRUE(capture.Contains("Tutorial: the Normal lesson made nothing to practise on; it is skipped"));
}

// The shipped pattern is a complete road.
TEST_F(TutorialManagerTest, TheShippedPatternHasACompleteRoad) {
    tutorial->pathNoteDatas.clear();
    tutorial->Init();
    EXPECT_TRUE(TutorialManager::HasCompleteRoad(tutorial->pathNoteDatas));
}

// The counter counts only while a lesson runs; a play that ends in the middle of a lesson leaves the tutorial.
TEST_F(TutorialManagerTest, TheCounterCountsOnlyInALessonAndAnAbandonedLessonEndsTheTutorial) {
    tutorial->AddTutorialMissionValue();
    EXPECT_EQ(tutorial->tutorialMissionValue_current, 0);
    EXPECT_EQ(tutorial->tutorialTextMission->textComponent()->text(), "");
    {
        Sheet(false, false);
        hitting = false;
        auto routine = tutorial->TryShowTutorial();
        for (int i = 0; i < 60; ++i) Step(routine);
        ASSERT_TRUE(tutorial->isInTutorial);
        tutorial->AddTutorialMissionValue();
        tutorial->AddTutorialMissionValue();
        Tick();
        EXPECT_EQ(tutorial->tutorialTextMission->textComponent()->text(), "2 / 3");
    }
    EXPECT_FALSE(tutorial->isInTutorial);
    EXPECT_FALSE(TutorialManager::CheckIfTutorialShowed(Type::Normal));
    tutorial->ClearView();
    EXPECT_EQ(tutorial->tutorialTextMission->textComponent()->text(), "");
}

// The game's own counter (made under the page controller's canvas): road notes come a few frames apart, and
// every hit's count is there to read at once, fully drawn.
TEST_F(TutorialManagerTest, TheLessonCounterShowsEachHitAsItComes) {
    meta_testing::OverlayPages pages(world, {});
    tutorial->tutorialTextDes = nullptr;
    tutorial->tutorialTextMission = nullptr;
    TutorialManager::MarkTutorialShowed(Type::Normal);
    Sheet(false, true);
    hitting = false;
    auto routine = tutorial->TryShowTutorial();
    for (int i = 0; i < 60 * 3; ++i) Step(routine);
    ASSERT_TRUE(tutorial->isInTutorial);
    ASSERT_NE(tutorial->tutorialTextMission, nullptr);
    for (int hit = 1; hit <= 5; ++hit) {
        tutorial->AddTutorialMissionValue();
        Tick();
        Tick();
        const engine::ui::Text* counter = tutorial->tutorialTextMission->textComponent();
        EXPECT_EQ(counter->text(), std::to_string(hit) + " / " + std::to_string(tutorial->tutorialMissionValue_max));
        EXPECT_FLOAT_EQ(counter->color().a, 1.f) << "hit " << hit;
    }
}

const std::initializer_list<std::string> kLessonPages = {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath"};

// On a real page controller (lesson pages have no view state, so their live slots are not keyed by their bare
// names): a lesson shows its page and begins only once the player has closed it, however long that takes.
TEST_F(TutorialManagerTest, ALessonBeginsOnlyOnceItsPageIsClosed) {
    struct Case {
        const char* page;
        std::vector<Type> finishedBefore;
        bool taps, paths;
        const char* shown;
        const char* done;
    } cases[] = {
        {"Tutorial_NoteHit", {}, false, false, "show_newplayer1", "click_newplayer1"},
        {"Tutorial_NoteTap", {Type::Normal}, true, false, "show_newplayer3", "click_newplayer3"},
        {"Tutorial_NotePath", {Type::Normal}, false, true, "show_newplayer2", "click_newplayer2"},
    };
    meta_testing::OverlayPages pages(world, kLessonPages);
    TutorialManager::SetIsSimpleTutorial(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        meta_testing::FreshState state;
        events.clear();
        Sheet(c.taps, c.paths);
        for (Type t : c.finishedBefore) TutorialManager::MarkTutorialShowed(t);
        auto routine = tutorial->TryShowTutorial();
        for (int i = 0; i < 60 * 8; ++i) ASSERT_TRUE(Step(routine));
        EXPECT_TRUE(pages->IsOverPageLive(c.page, false));
        EXPECT_EQ(events, std::vector<std::string>{c.shown});
        EXPECT_EQ(tutorial->lessonNotes().size(), 0u);

        pages->LeaveOverlayViewPage(c.page);
        ASSERT_TRUE(RunToEnd(routine));
        EXPECT_EQ(events, (std::vector<std::string>{c.shown, c.done}));
        EXPECT_FALSE(pages->IsOverPageLive(c.page, true));
    }
}

// The lesson player presses on a lesson page that is up, as a player would (let go on its next poll), and on no
// other overlay; it leaves the page to the page's own quick-leave, so the page is left once.
TEST_F(TutorialManagerTest, TheLessonPlayerPressesOnEachLessonPage) {
    meta_testing::OverlayPages pages(world, {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath", "Dialog"});
    MainGamePlayData::isGameReady = false;  // only the pages: no steering
    TutorialAutoplay lessons(*tutorial, nullptr);
    // What the primary button does in the frame after a poll.
    enum class Button { Down, Up, Still };
    auto poll = [&] {
        std::vector<engine::PointerEvent> out;
        std::vector<engine::KeyEvent> keys;
        lessons.Poll(0, out, keys);
        EXPECT_TRUE(out.empty()) << "no finger of its own on a page";
        engine::Input::BeginFrame();
        return engine::Input::GetMouseButtonDown(0) ? Button::Down : engine::Input::GetMouseButtonUp(0) ? Button::Up : Button::Still;
    };
    for (const std::string& page : kLessonPages) {
        SCOPED_TRACE(page);
        pages->ShowOverlayViewPage(page);
        for (int i = 0; i < 5; ++i) Tick();
        EXPECT_EQ(poll(), Button::Down);
        EXPECT_EQ(poll(), Button::Up);
        EXPECT_TRUE(pages->IsOverPageLive(page, false)) << "the lesson player leaves no page itself";
        pages->LeaveOverlayViewPage(page);
        for (int i = 0; i < 30; ++i) Tick();
        EXPECT_EQ(poll(), Button::Still);
    }
    pages->ShowOverlayViewPage("Dialog");
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(poll(), Button::Still);
    engine::Input::Reset();
}

}  // namespace
