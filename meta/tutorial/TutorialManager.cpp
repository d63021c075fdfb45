#include "meta/tutorial/TutorialManager.h"

#include <fmt/format.h>

void TutorialManager::Init() {
    ClearView();
    isInTutorial = false;
}

void TutorialManager::ClearView() {
    if (tutorialTextDes) tutorialTextDes->SetText("");
    if (tutorialTextMission) tutorialTextMission->SetText("");
}

engine::Routine TutorialManager::TryShowTutorial() {
    // No lesson is due until the lessons themselves are built.
    co_return;
}

void TutorialManager::AddTutorialMissionValue() {
    if (!isInTutorial) return;
    ++tutorialMissionValue_current;
    if (tutorialTextMission)
        tutorialTextMission->SetText(fmt::format("{} / {}", tutorialMissionValue_current, tutorialMissionValue_max));
}
