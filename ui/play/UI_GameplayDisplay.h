#pragma once
// What the player sees of a play besides the combo: the running score, the song's title and author, the
// row of hearts, and the banner of a running coin-doubling time.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class MainGamePlayData;
class SongSaveDataManager;

// The play's score (0 to 100000), every frame.
class UI_GameplayScore : public engine::Cloneable<UI_GameplayScore> {
public:
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    engine::Ref<engine::ui::Text> scoreText;

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override { paths_.Bind(*this, "scoreText", scoreText); }
    void Update() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"scoreText"}); }

private:
    ScreenPaths paths_;
    int shown_ = -1;
};

// The current song's title with its difficulty, and its author, set before the page shows.
class UI_GameplaySongInfo : public engine::Cloneable<UI_GameplaySongInfo, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_GameplaySongInfo() = default;
    UI_GameplaySongInfo(const UI_GameplaySongInfo& o)
        : engine::Cloneable<UI_GameplaySongInfo, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    SongSaveDataManager* songsaveDataManager = nullptr;  // injected
    engine::Ref<engine::ui::Text> author;
    engine::Ref<engine::ui::Text> songName;

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"author", "songName"}); }
    void OnBeforeShow() override;

private:
    ScreenPaths paths_;
};

// The hearts left, from the left; a lost heart bursts.
class UI_Heart : public engine::Cloneable<UI_Heart>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    std::vector<engine::Ref<engine::ui::Image>> heartImages;
    // One per heart, same order; a heart without one has no burst.
    std::vector<engine::Ref<engine::ParticleSystem>> heartParticles;
    int heartCountCache = 0;

    // Images below the count show; positions lost (and not `instant`) burst.
    void SetHeart(int currentHeartCount, int lastHeartCount, bool instant);

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void Update() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"heartImages", "heartParticles"}); }

private:
    ScreenPaths paths_;
};

// Shown while a coin-doubling time runs; refreshed when it shows and when a doubling starts.
class UI_SodaFever : public engine::Cloneable<UI_SodaFever, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                     public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    UI_SodaFever() = default;
    UI_SodaFever(const UI_SodaFever& o);

    engine::Ref<engine::GameObject> root;

    bool show() const { return _show; }
    void SetShow(bool value);
    void Refrash();

    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"root"}); }

private:
    bool _show = false;
    ScreenPaths paths_;
    engine::Connection doublingStarted_;
};
