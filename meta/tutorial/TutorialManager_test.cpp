#include "meta/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = world.CreateGameObject("tutorial");
        tutorial = go->AddComponent<TutorialManager>();
        tutorial->tutorialTextDes = world.CreateGameObject("des")->AddComponent<engine::ui::Text>();
        tutorial->tutorialTextMission = world.CreateGameObject("mission")->AddComponent<engine::ui::Text>();
        tutorial->Init();
    }
    engine::World world;
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialManagerTest, MissionCounterCountsOnlyDuringALesson) {
    tutorial->AddTutorialMissionValue();
    EXPECT_EQ(tutorial->tutorialMissionValue_current, 0);
    EXPECT_EQ(tutorial->tutorialTextMission->text(), "");

    tutorial->isInTutorial = true;
    tutorial->tutorialMissionValue_max = 3;
    tutorial->AddTutorialMissionValue();
    tutorial->AddTutorialMissionValue();
    EXPECT_EQ(tutorial->tutorialTextMission->text(), "2 / 3");

    tutorial->tutorialTextDes->SetText("Hit the notes");
    tutorial->ClearView();
    EXPECT_EQ(tutorial->tutorialTextMission->text(), "");
    EXPECT_EQ(tutorial->tutorialTextDes->text(), "");
}

TEST_F(TutorialManagerTest, NoLessonIsDueYet) {
    auto routine = tutorial->TryShowTutorial();
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_FALSE(tutorial->isInTutorial);
}

}  // namespace
