#include "meta/ads/VIPManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/ads/AdFactory.h"
#include "meta/services/AnalyticsManager.h"
#include "framework/Utility/GlobalTimer.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

int VIPManager::PassSongTime() { return PlayerPrefsProvider::GetInt(PP_PassSongTime, 0); }
void VIPManager::AddPassSongTime() { PlayerPrefsProvider::SetInt(PP_PassSongTime, PassSongTime() + 1); }
int VIPManager::LaunchGameTime() { return PlayerPrefsProvider::GetInt(PP_LaunchGameTime, 0); }
void VIPManager::AddLaunchGameTime() { PlayerPrefsProvider::SetInt(PP_LaunchGameTime, LaunchGameTime() + 1); }
int VIPManager::PlayGameTime() { return PlayerPrefsProvider::GetInt(PP_PlayGameTime, 0); }

void VIPManager::AddPlaySongTime() {
    if (PlayGameTime() == 0) SetFirstOpenGameTime(ZelkorGames::GlobalTimer::CurrentTimeStamp());
    PlayerPrefsProvider::SetInt(PP_PlayGameTime, PlayGameTime() + 1);
}

int VIPManager::FirstOpenGameTime() { return PlayerPrefsProvider::GetInt(PP_FirstOpenGameTime, 0); }
void VIPManager::SetFirstOpenGameTime(int stamp) { PlayerPrefsProvider::SetInt(PP_FirstOpenGameTime, stamp); }

void VIPManager::SetInterstitialCD(float cd) { engine::PlayerPrefs::SetFloat(PP_Interstitial_CoolDown, cd); }

bool VIPManager::GetIsInterstitialReady() {
    return static_cast<std::int64_t>(ZelkorGames::GlobalTimer::CurrentTimeStamp()) - insterstialLastTimeStamp >=
           static_cast<std::int64_t>(InterstitialCD());
}

void VIPManager::ResetInterstitialCoolDown() { insterstialLastTimeStamp = ZelkorGames::GlobalTimer::CurrentTimeStamp(); }

engine::Routine VIPManager::TryShowInterstitialAdsRunner() {
    if (AnalyticsManager::Is_FirstOpen() == 1) co_return;
    if (PlayGameTime() <= 3) co_return;
    AdFactory* front = AdFactory::Instance();
    if (!front->CheckInit()) co_return;
    if (!GetIsInterstitialReady()) co_return;
    engine::Log::Info("Require to show ads");
    auto handle = front->ShowInterstitialAds(
        [](RewardResult result) {
            if (result == RewardResult::Success) ResetInterstitialCoolDown();
        },
        "", "defalut_");
    if (handle) co_await handle;
}
