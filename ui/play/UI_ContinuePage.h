#pragma once
// The overlay page "Continue": the player's answer to the continue offer goes to the play's
// isContinueResult, which the continue flow waits for. The countdown comes with the full screen.
#include "engine/core/GameObject.h"

class UI_ContinuePage : public engine::Cloneable<UI_ContinuePage> {
public:
    // Held while an advert runs.
    bool pauseCountDown = false;

    // The continue button: free on the player's first death, else after a rewarded advert; only Success
    // continues.
    void TryContinue();
    // The decline button.
    void OnNoClick();

    static void Answer(bool continuePlay);
};
