#pragma once
// The screens the economy's flows show (the reward dialog, the offer to wear a won skin, the badges, the skin
// list), reached through hooks since they live in the layer above. The start-up fills them; left empty
// (tools, tests of this layer), a reward dialog is closed at once and an offer to wear is declined.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/songs/SongRecords.h"

struct CoverImage;

struct RewardScreens {
    // One prize of the reward dialog; the numbers of `rewardType` are the dialog's (0 other, 1 song,
    // 3 head, 4 body paint, 5 board paint).
    struct Prize {
        std::shared_ptr<CoverImage> cover;  // a song's cover
        std::string iconSprite;             // a sprite of the UI's library
        int rewardType = 0;
        SongDifficulty songPackType = SongDifficulty::Easy;
        std::string displayText;
    };

    // Shows the prizes; onClosed runs when the dialog has been closed.
    static inline std::function<void(std::vector<Prize> prizes, std::function<void()> onClosed)> showReward;
    // A message box titled `title` with the picture and the buttons "Cancel" and "Confirm"; onConfirm runs
    // on "Confirm".
    static inline std::function<void(const std::string& title, const std::string& picture,
                                     std::function<void()> onConfirm)>
        showWearOffer;
    static inline std::function<void()> refreshNotify;
    // The skin list rebuilds itself and its draw button after a draw.
    static inline std::function<void()> skinDrawFinished;

    // Each closes its dialog at once (runs onClosed) when its hook is empty. onClosed runs at most once,
    // however often the dialog reports its closing.
    static void ShowReward(std::vector<Prize> prizes, std::function<void()> onClosed);
    static void ShowWearOffer(const std::string& title, const std::string& picture, std::function<void()> onConfirm);
    static void RefreshNotify();
    static void SkinDrawFinished();
    static void Reset();
};
