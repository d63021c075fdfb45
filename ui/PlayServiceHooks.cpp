/*
 * Connects the play to the services and screens by filling its table of hooks with small lambdas,
 * and fills a few static hooks of the ads, tutorial and miner code that need sounds, fonts or
 * effects from the screens. The lambdas capture nothing; those that need a scene service, a data
 * asset or a page ask one of the lookups below and treat null as nothing to do. In that case an
 * action does nothing, a question gets a plain default, and a routine ends without waiting.
 * Settings and button colours arrive as text and become enum values here.
 */
#include "ui/PlayServiceHooks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/PlayServices.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/AppOpenAdManagerBehaviour.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/services/CZ_APIController.h"
#include "meta/services/GifManager.h"
#include "meta/settings/SettingController.h"
#include "meta/tutorial/TutorialManager.h"
#include "ui/UIManager.h"
#include "engine/ui/Screen.h"
#include "ui/common/FontMatCorrector.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/play/UI_SongLoadingPage.h"
#include "ui/skins/PlayerSkinView.h"
#include "viewsystem/ViewController.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using ZelkorGames::GameSystem::ApplicationController;

// Null until the application controller exists, so callers test the result each time.
template <class T>
T* SceneService() {
    auto* app = ApplicationController::Instance;
    return app ? app->GetSceneLifeCycle<T>() : nullptr;
}

// The same lookup for data assets, such as the skin catalogue or the miner.
template <class T>
T* DataAsset() {
    auto* app = ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<T>() : nullptr;
}

// A screen component of the pages: a unique page's (made at start, shown or not), else one now live (none
// when its page was never made).
template <class T>
T* Screen() {
    // The unique page comes first because it is found even while hidden; the world search below
    // passes false and so covers live objects only.
    if (T* unique = UiScreens::Find<T>()) return unique;
    auto* app = ApplicationController::Instance;
    // The world is reached through the controller's game object, so without either there is
    // nothing to search.
    if (!app || !app->gameObject()) return nullptr;
    auto found = app->gameObject()->world().FindObjectsOfType<T>(false);
    return found.empty() ? nullptr : found.front();
}

// Tries each enum value from 0 up to ArrowHint and compares its text. This relies on the values
// running without gaps and on ArrowHint being the last: a setting added after it would not be
// found until the bound moves.
std::optional<BoolSetting> BoolSettingByName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(BoolSetting::ArrowHint); ++i)
        if (name == ToString(static_cast<BoolSetting>(i))) return static_cast<BoolSetting>(i);
    return std::nullopt;
}

// Works like BoolSettingByName, with VFXInt as the last value tried.
std::optional<IntSetting> IntSettingByName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(IntSetting::VFXInt); ++i)
        if (name == ToString(static_cast<IntSetting>(i))) return static_cast<IntSetting>(i);
    return std::nullopt;
}

// Waits for a routine hosted elsewhere to finish.
engine::Routine WaitFor(std::shared_ptr<engine::RoutineHandle> handle) {
    // A null handle ends the routine at once, which is how the hooks below return a routine when
    // their service is absent. The handle is taken by value, so the routine shares ownership of it
    // while it waits.
    if (!handle) co_return;
    co_await *handle;
}

// The match is exact, including case: "Pink" gives Pink, while "pink" or an empty name falls
// through to Orange.
BtnColor ColorByName(const std::string& name) {
    static const std::pair<const char*, BtnColor> names[] = {
        {"Orange", BtnColor::Orange}, {"Blue", BtnColor::Blue},         {"Pink", BtnColor::Pink},
        {"PinkYellow", BtnColor::PinkYellow}, {"PurpleBlue", BtnColor::PurpleBlue}, {"Green", BtnColor::Green},
        {"BlueGreen", BtnColor::BlueGreen}, {"BlueFB", BtnColor::BlueFB}};
    for (const auto& [n, c] : names)
        if (name == n) return c;
    return BtnColor::Orange;
}

}  // namespace

// The table is taken by reference, so the assignments change the one the play reads; a copy would
// be lost on return.
void InstallPlayServiceHooks() {
    auto& s = PlayServices::Current();
    // The fallback answers only for a name that is no setting. A known name gets the controller's
    // value, and the fallback is not passed on.
    s.boolSetting = [](const std::string& name, bool fallback) {
        auto setting = BoolSettingByName(name);
        return setting ? SettingController::GetSetting(*setting) : fallback;
    };
    s.intSetting = [](const std::string& name, int fallback) {
        auto setting = IntSettingByName(name);
        return setting ? SettingController::GetSetting(*setting) : fallback;
    };
    s.followVibrationSetting = [] {
        // Copies the present value first, since the handler below runs only on a change and would
        // leave the flag stale until then.
        CZ_APIController::isVibrationEnable = SettingController::GetSetting(BoolSetting::Vibration);
        SettingController::OnSettingChange
            .Connect([](BoolSetting setting, bool on) {
                // The signal carries changes of other settings too, so those are filtered out.
                if (setting == BoolSetting::Vibration) CZ_APIController::isVibrationEnable = on;
            })
            .Release();
    };
    s.vibrationAsPeek = [] { CZ_APIController::VibrationAsPeek(); };
    s.vibrate = [](int ms) { CZ_APIController::Vibration(ms); };

    s.playGameTime = [] { return VIPManager::PlayGameTime(); };
    // This one points the other way: the ad code asks the screens for a sound.
    VIPManager::playRewardSound = [] {
        if (auto* ui = SceneService<UIManager>()) ui->PlayGetRewardSFX();
    };
    s.addPlaySongTime = [] { VIPManager::AddPlaySongTime(); };
    s.addLaunchGameTime = [] { VIPManager::AddLaunchGameTime(); };
    s.addPassSongTime = [] { VIPManager::AddPassSongTime(); };
    s.songPlayCounter = [] { return AnalyticsManager::GetPlay_Song_X_Time(); };
    s.addSongPlayCounter = [] { AnalyticsManager::AddPlay_Song_X_Time(); };

    // Only stores the name. showBanner takes no placement and reads this one when called, so the
    // placement has to be set before the banner is shown.
    s.setBannerPlacement = [](const std::string& placement) { ApplovinAdManager::BannerScene = placement; };
    s.showBanner = [] { AdFactory::Instance()->ShowBannerAd(ApplovinAdManager::BannerScene); };
    s.removeBanner = [] { AdFactory::Instance()->RemoveBannerView(); };
    s.tryShowInterstitial = [] { return VIPManager::TryShowInterstitialAdsRunner(); };
    s.stopAppOpenAttempt = [] {
        // Instance() is asked for only when one exists, as there is no attempt to stop otherwise.
        if (AppOpenAdManagerBehaviour::HasInstance()) AppOpenAdManagerBehaviour::Instance()->StopTryShowAdOnceAdIsAvailable();
    };

    s.isTutorialRunning = [] {
        auto* t = SceneService<TutorialManager>();
        return t && t->isInTutorial;
    };
    s.clearTutorialView = [] {
        if (auto* t = SceneService<TutorialManager>()) t->ClearView();
    };
    // The return type is spelled out because the caller awaits the result: with no tutorial
    // service it gets an empty routine, not a null.
    s.tryShowTutorial = []() -> engine::Routine {
        auto* t = SceneService<TutorialManager>();
        return t ? t->TryShowTutorial() : WaitFor(nullptr);
    };
    s.addTutorialMissionValue = [] {
        if (auto* t = SceneService<TutorialManager>()) t->AddTutorialMissionValue();
    };
    TutorialManager::fontPrefix = [](const engine::ui::Text* text) { return FontMatCorrector::GetPrefix(text); };

    s.resetGif = [] {
        if (auto* g = SceneService<GifManager>()) g->ResetGif();
    };
    s.startGifRecord = [] {
        if (auto* g = SceneService<GifManager>()) g->StartRecord();
    };
    s.saveGifRecord = [] {
        if (auto* g = SceneService<GifManager>()) g->SaveRecord();
    };

    s.resetLuckyDrawPrizes = [] {
        if (auto* l = DataAsset<LuckyDrawSystem>()) l->ResetPrize();
    };
    s.runMiner = []() -> engine::Routine {
        auto* m = DataAsset<MinerSystem>();
        return m ? m->Mining() : WaitFor(nullptr);
    };
    // The box's coins and mine effects fly from the viewport point (0.5, 0.3); the overlay fills the view hook.
    MinerSystem::screens.playRewardSound = [] {
        if (auto* ui = SceneService<UIManager>()) ui->PlayGetRewardSFX();
    };
    // The start point scales with the screen: at 540 × 960 it is (270, 288).
    MinerSystem::screens.spawnSoda = [] {
        if (auto* ui = SceneService<UIManager>())
            ui->SpawnSoda({engine::ui::Screen::width() * 0.5f, engine::ui::Screen::height() * 0.3f, 0.f});
    };
    MinerSystem::screens.spawnMine = [](engine::Vector3 target) {
        auto* ui = SceneService<UIManager>();
        if (!ui) return;
        ui->SpawnMine({engine::ui::Screen::width() * 0.5f, engine::ui::Screen::height() * 0.3f, 0.f}, target,
                      [](engine::GameObject*, engine::Vector3 at) {
                          // The manager is looked up again on landing, since the flight ends later
                          // and the one that started it may be gone by then.
                          if (auto* landed = SceneService<UIManager>()) landed->PlayTraceParticleEndVFX(at);
                      });
    };
    // A play count of 0 picks the head gift and any other count the board gift. An empty id means
    // there is no catalogue or no such item.
    s.firstDrawItem = [](int playCount) -> std::string {
        auto* skins = DataAsset<PlayerSkinData>();
        if (!skins) return "";
        PlayerSkinItemData* item = playCount == 0 ? skins->GetFirstGachaHead_First() : skins->GetFirstGachaBoard_First();
        return item ? item->id : "";
    };
    // Warns only when the catalogue is there but refuses the id; without a catalogue it does
    // nothing.
    s.unlockAndWearItem = [](const std::string& id) {
        auto* skins = DataAsset<PlayerSkinData>();
        if (skins && !skins->UnlockAndWear(id)) engine::Log::Warning("first gift: no skin item " + id + " to give");
    };

    s.loadingPageSetSong = [](RuntimeSongData& song) {
        if (auto* page = Screen<UI_SongLoadingPage>()) page->SetSongData(song);
    };
    s.loadingPageProgress = [](float progress) {
        if (auto* page = Screen<UI_SongLoadingPage>()) page->SetProgressView(progress);
    };
    s.playTransition = [](float seconds) -> engine::Routine {
        auto* ui = SceneService<UIManager>();
        return ui ? ui->PlayTransitionRunner(seconds) : WaitFor(nullptr);
    };
    // The navigation bar is preferred, and the view controller changes the page directly only when
    // no bar is found.
    s.navigateTo = [](const std::string& page) {
        if (auto* bar = Screen<UI_NavigationBar>()) bar->GoToPage(page);
        else if (auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get()) views->ChangePage(page);
    };
    s.resultPageSetNextSong = [](std::shared_ptr<RuntimeSongData> next) {
        if (auto* page = Screen<UI_ResultInfo>()) page->nextSongData = std::move(next);
    };
    // A result page without its animated screen has nothing to wait for.
    s.isResultAnimationFinish = [] { return !Screen<UI_ResultInfo>() || UI_ResultInfo::IsResultAnimationFinish; };
    // The flag is static and outlives a result page. Left true from the last result, it would end
    // the next wait at once.
    s.clearResultAnimationFinish = [] { UI_ResultInfo::IsResultAnimationFinish = false; };
    // True only while a double is on offer and has not been taken; without a result page there is
    // nothing pending.
    s.resultDoubleRewardPending = [] {
        auto* page = Screen<UI_ResultInfo>();
        return page && page->IsDoubleAvailable && !page->IsDoubled;
    };
    s.requestResultDoubleReward = [] {
        if (auto* page = Screen<UI_ResultInfo>()) page->DoDoubleReward();
    };
    s.topBarExpAnimation = []() -> engine::Routine {
        auto* bar = Screen<UI_TopBar>();
        return WaitFor(bar ? bar->UpdateExpAnimation() : nullptr);
    };
    s.showMessageBox = [](const std::string& title, const std::string& text, const std::string& button,
                          const std::string& color, const std::string& picture, bool vertical,
                          std::function<void()> onPressed) {
        // The button gets a copy of onPressed, and the original is moved away only afterwards.
        // Moving it first would leave the button with an empty callback.
        UI_MessageBox::Show(title, text, {BtnWrapper{button, onPressed, ColorByName(color), true}}, picture, nullptr,
                            vertical ? BtnLayout::Vertical : BtnLayout::Horizon);
        // The play waits for this answer: closed with the back key, the box answers as its button would.
        UI_MessageBox::SetOnClosedUnanswered(std::move(onPressed));
    };
    s.wornSkinSet = [](std::string& head, std::string& body, std::string& board) {
        // Without the catalogue the three strings keep what the caller put in them.
        if (auto* skins = DataAsset<PlayerSkinData>()) {
            head = skins->playerStatus.head;
            body = skins->playerStatus.body;
            board = skins->playerStatus.board;
        }
    };
    s.loadLobbySkinPreview = [] {
        auto* app = ApplicationController::Instance;
        if (!app || !app->gameObject()) return;
        // Searching with true also reaches previews on pages that are not showing, so they have
        // the saved set when opened.
        for (auto* view : app->gameObject()->world().FindObjectsOfType<PlayerSkinView>(true)) view->LoadSavedSet();
    };
}
