#pragma once
// Teaches the note kinds inside the first plays. While a lesson runs the play does not count: the game-play
// data and the player read isInTutorial.
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "framework/GameSystem/LifeCycles.h"

class TutorialManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    enum class TutorialType { Normal = 0, Tap = 1, Path = 2 };

    // The lesson description and the counter of hits against the goal.
    engine::ui::Text* tutorialTextDes = nullptr;
    engine::ui::Text* tutorialTextMission = nullptr;
    bool isInTutorial = false;
    int tutorialMissionValue_max = 0;
    int tutorialMissionValue_current = 0;

    // Clears both texts and leaves the tutorial.
    void Init() override;
    // Clears the description and the counter at once.
    void ClearView();
    // The due lessons; the play runs it to its end.
    engine::Routine TryShowTutorial();
    // On every note hit: while a lesson runs, one more hit shown as "{0} / {1}" (count, goal).
    void AddTutorialMissionValue();
};
