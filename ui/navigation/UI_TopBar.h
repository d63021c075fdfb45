#pragma once
// The bar at the top of the lobby pages: the player's picture, level and experience bar, leaderboard rank,
// coins and settings. After a play it animates the experience bar from the values before the play to the
// current ones and, when the level rose, opens the level-up page "UserLevelUp".
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class MainGamePlayData;
class PlayerSystem;
class UI_CurrencyBar;

class UI_TopBar : public engine::Cloneable<UI_TopBar, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                  public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    UI_TopBar() = default;
    UI_TopBar(const UI_TopBar& o);

    PlayerSystem* playerSystem = nullptr;          // injected
    AudioController* audioController = nullptr;    // injected
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    engine::Ref<UI_CurrencyBar> currencyBar;
    engine::Ref<engine::ui::RectTransform> scoreBarTransform;
    engine::Ref<engine::ui::Button> btnUserLeaderBoard;
    engine::Ref<engine::ui::Button> btnScoreBar;
    engine::Ref<engine::ui::Button> btnSetting;
    engine::Ref<engine::ui::RawImage> playerIcon;
    engine::Ref<engine::ui::Text> leaderBoardRankText;
    engine::Ref<engine::ui::Slider> expSliderbar;
    engine::Ref<engine::ui::Text> expText;
    engine::Ref<engine::ui::Text> levelText;
    float duration = 0.8f;
    float levelTextDuration = 0.4f;

    // "<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>" and the level.
    static std::string BarLevel(int level);
    static std::string LevelUpLevel(int level);

    // With `instant`, the level, ratio and experience of now; without, nothing (the animation shows them).
    void UpdateExp(bool instant);
    void UpdatePlayerIcon();
    // "# --", then the rank once the leaderboard answers for a signed-in player.
    void UpdateRank();
    // None after a quit play; else the animation, on the shared routine runner so that it outlives pages.
    std::shared_ptr<engine::RoutineHandle> UpdateExpAnimation();

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnBeforeShow() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override;

private:
    static engine::Routine UpdateExpToCurrent(engine::Ref<UI_TopBar> self);
    void ShowExp(float ratio, std::int64_t exp, std::int64_t required);
    // A tween of the bar and the counter; the bar's level text is left as it is.
    std::shared_ptr<engine::ui::TweenSequence> TweenExp(float fromRatio, float toRatio, std::int64_t fromExp, std::int64_t toExp,
                                                       std::int64_t required);

    ScreenPaths paths_;
    engine::ConnectionList events_;
    std::shared_ptr<engine::ui::TweenSequence> expTween_;
};

// The level-up page's picture.
class UI_UserLevelUp : public engine::Cloneable<UI_UserLevelUp, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                       public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    UI_UserLevelUp() = default;
    UI_UserLevelUp(const UI_UserLevelUp& o)
        : engine::Cloneable<UI_UserLevelUp, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::RawImage> playerIcon;
    PlayerSystem* playerSystem = nullptr;  // injected

    void UpdatePlayerIcon();
    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"playerIcon"}); }

private:
    ScreenPaths paths_;
    engine::Connection iconLoaded_;
};
