/*
 * Offers the developer console a table of named actions and runs them by name. Run finds the row
 * and calls its member function on this instance; the action then forwards to ads, notifications,
 * sign-in or one of the game's systems. Currency, miner and cloud save are resolved at each call,
 * from an override if one is set and otherwise from the running game. An action whose system is
 * absent logs a warning and returns, and what an action throws ends in the log.
 */
#include "meta/devtools/DeveloperOptions.h"
#if defined(TUNEWAY_DEVELOPER)

#include <chrono>
#include <exception>

#include "engine/core/Log.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/play/NoteBehaviour.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/services/ServiceAPI.h"
#include "platform/PlatformServices.h"
#include "platform/localization/Localization.h"
#include "platform/native/NativePlugin.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

const char* ResultName(RewardResult r) {
    switch (r) {
        case RewardResult::Success: return "Success";
        case RewardResult::Declined: return "Declined";
        case RewardResult::Faild: return "Faild";
        case RewardResult::Error: return "Error";
    }
    // Reached only by a value outside the enumerators. With no default label, compilers that check
    // enum switches can report a newly added result.
    return "Unknown";
}

}  // namespace

DeveloperOptions::DeveloperOptions() = default;

DeveloperOptions& DeveloperOptions::Current() {
    // Built on the first call and kept for the rest of the run. The constructor is private, so
    // outside code gets its instance here.
    static DeveloperOptions current;
    return current;
}

const std::vector<DeveloperOptions::Entry>& DeveloperOptions::Entries() {
    // Run matches on the second column alone and stops at the first hit, so names must be unique
    // across categories.
    static const std::vector<Entry> entries = {
        {"CloudSave", "SignOut", &DeveloperOptions::SignOut},
        {"Currency", "CoinZero", &DeveloperOptions::CoinZero},
        {"Mine", "Mine", &DeveloperOptions::Mine},
        {"SongDataManager", "ReloadSong", &DeveloperOptions::ReloadSong},
        {"Service", "LogIn", &DeveloperOptions::LogIn},
        {"NoteBehaviour", "SetTo_Nine_Grid", &DeveloperOptions::SetTo_Nine_Grid},
        {"NoteBehaviour", "SetTo_New_Method", &DeveloperOptions::SetTo_New_Method},
        {"Push", "TestPush", &DeveloperOptions::TestPush},
        {"Push", "TestPush2", &DeveloperOptions::TestPush2},
        {"Ad", "ShowBannerAds", &DeveloperOptions::ShowBannerAds},
        {"Ad", "RemoveBannerView", &DeveloperOptions::RemoveBannerView},
        {"Ad", "ShowRewardedAds", &DeveloperOptions::ShowRewardedAds},
        {"Ad", "ShowInterstitial", &DeveloperOptions::ShowInterstitial},
        {"Ad", "ShowAdDebugger", &DeveloperOptions::ShowAdDebugger},
        {"Ad", "ATSDKChecking", &DeveloperOptions::ATSDKChecking},
    };
    return entries;
}

bool DeveloperOptions::Run(const std::string& name) {
    // Compares the text exactly, including case: "Mine" runs the action, "mine" finds nothing and
    // gives false.
    for (const Entry& e : Entries())
        if (name == e.name) {
            try {
                (this->*e.action)();
            } catch (const std::exception& ex) {
                engine::Log::Error("Developer option " + name + " failed: " + ex.what());
            } catch (...) {
                engine::Log::Error("Developer option " + name + " failed");
            }
            // True means that the name was found, not that the action succeeded; a failure shows
            // only in the log.
            return true;
        }
    return false;
}

CurrencySystem* DeveloperOptions::Currency() const {
    // A set override has the last word: when it returns null, the running game is not asked.
    if (currency) return currency();
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<CurrencySystem>() : nullptr;
}

MinerSystem* DeveloperOptions::Miner() const {
    if (miner) return miner();
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<MinerSystem>() : nullptr;
}

CloudSaveAndAuthManager* DeveloperOptions::CloudSave() const {
    if (cloudSave) return cloudSave();
    // HasInstance is checked first, so Instance() is called only when a manager is there.
    return CloudSaveAndAuthManager::HasInstance() ? CloudSaveAndAuthManager::Instance() : nullptr;
}

void DeveloperOptions::SignOut() {
    if (auto* m = CloudSave()) m->SignOut();
    else engine::Log::Warning("Developer option SignOut: no cloud save manager");
}

void DeveloperOptions::CoinZero() {
    CurrencySystem* c = Currency();
    // One null check below covers both a missing currency system and a missing coin entry.
    // Currency::Type still names the type although this class has a Currency() method, because
    // lookup before :: ignores functions.
    auto* coin = c ? c->GetCurrency(Currency::Type::Coin) : nullptr;
    if (!coin) {
        engine::Log::Warning("Developer option CoinZero: no coin currency");
        return;
    }
    // Gets to zero by spending exactly what is held, 250 out of 250 for instance, and not by
    // writing the amount.
    c->ConsumeCurrency(Currency::Type::Coin, coin->amount(), "Developer");
}

void DeveloperOptions::Mine() {
    MinerSystem* m = Miner();
    if (!m) {
        engine::Log::Warning("Developer option Mine: no miner");
        return;
    }
    // Mining() gives a routine, which the coroutine manager runs; errors in steps after this call
    // are outside the try block in Run.
    ZelkorGames::CoroutineManager::Instance()->StartRoutine(m->Mining());
}

void DeveloperOptions::ReloadSong() {}

void DeveloperOptions::LogIn() { ServiceAPI::SignInSocialPlatform(true); }

// This action and the next set the same static switch to opposite values, so the last one run
// decides for all notes.
void DeveloperOptions::SetTo_Nine_Grid() { NoteBehaviour::SetIsIndicateNextNote(false); }

void DeveloperOptions::SetTo_New_Method() { NoteBehaviour::SetIsIndicateNextNote(true); }

void DeveloperOptions::SchedulePush(int id, int seconds) {
    platform::LocalNotifications* n = platform::PlatformServices::Notifications();
    if (!n) {
        engine::Log::Warning("Developer option: no notification scheduler");
        return;
    }
    // Cancelling first leaves one notification per id when the action is repeated, with its time
    // counted from the latest press.
    n->Cancel(id);
    // The texts are translated now, so a language change before the due time does not reach them.
    n->Schedule({id, platform::Localization::GetTranslation("Backend/STORE_SUBTITLE"),
                 platform::Localization::GetTranslation("Notification_SecondDay"), "ChannelId",
                 std::chrono::system_clock::now() + std::chrono::seconds(seconds)});
}

void DeveloperOptions::TestPush() { SchedulePush(1000, 60); }

// Has an id of its own, so it can wait beside the first one: they come one and two minutes after
// their presses.
void DeveloperOptions::TestPush2() { SchedulePush(1001, 120); }

void DeveloperOptions::ShowBannerAds() { AdFactory::Instance()->ShowBannerAd(""); }

void DeveloperOptions::RemoveBannerView() { AdFactory::Instance()->RemoveBannerView(); }

void DeveloperOptions::ShowRewardedAds() {
    // Set before the request so that it is in place when the ad is shown; it is static and keeps
    // this value afterwards.
    ApplovinAdManager::RewardScene = "Test";
    // The callback captures nothing, so it may run after this method has returned.
    AdFactory::Instance()->ShowRewardedAds([](RewardResult r) { engine::Log::Info(ResultName(r)); }, "", "");
}

void DeveloperOptions::ShowInterstitial() {
    AdFactory::Instance()->ShowInterstitialAds([](RewardResult r) { engine::Log::Info(ResultName(r)); }, "", "");
}

void DeveloperOptions::ShowAdDebugger() { ApplovinAdManager::ShowMediationDebugger(); }

void DeveloperOptions::ATSDKChecking() {
    platform::NativePlugin* plugin = platform::PlatformServices::Native();
    if (!plugin) {
        engine::Log::Warning("Developer option ATSDKChecking: no native plug-in");
        return;
    }
    // Caught here and not left to Run, so an unsupported check is logged as a warning and not as a
    // failed option.
    try {
        plugin->CallStatic("ATSDKChecking", {});
    } catch (const std::exception& e) {
        // Only an activity that carries the second mediation library offers this check.
        engine::Log::Warning(std::string("ATSDKChecking is not offered: ") + e.what());
    }
}

#endif
