#pragma once
// The game's actions of the developer console: sign-in, coins, the treasure box, note hints, test
// notifications and the advertising. Built only with the developer switch.
#if defined(TUNEWAY_DEVELOPER)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

class CurrencySystem;
class MinerSystem;
class CloudSaveAndAuthManager;

class DeveloperOptions {
public:
    // The one instance the console reads, made on first use.
    static DeveloperOptions& Current();

    // An action of the panel, under its category.
    struct Entry {
        const char* category;
        const char* name;
        void (DeveloperOptions::*action)();
    };
    static const std::vector<Entry>& Entries();
    // Runs the action of that name; false when there is none. Nothing it throws escapes.
    bool Run(const std::string& name);

    // Option values would raise this with their name; the game has actions only.
    engine::Event<const std::string&> PropertyChanged;
    void OnPropertyChanged(const std::string& propertyName) { PropertyChanged.Invoke(propertyName); }

    // What the actions work on: the running game's unless set (tests).
    std::function<CurrencySystem*()> currency;
    std::function<MinerSystem*()> miner;
    std::function<CloudSaveAndAuthManager*()> cloudSave;

    // "CloudSave"
    void SignOut();
    // "Currency"
    void CoinZero();
    // "Mine"
    void Mine();
    // "SongDataManager"
    void ReloadSong();
    // "Service"
    void LogIn();
    // "NoteBehaviour"
    void SetTo_Nine_Grid();
    void SetTo_New_Method();
    // "Push"
    void TestPush();
    void TestPush2();
    // "Ad"
    void ShowBannerAds();
    void RemoveBannerView();
    void ShowRewardedAds();
    void ShowInterstitial();
    void ShowAdDebugger();
    void ATSDKChecking();

private:
    DeveloperOptions();
    CurrencySystem* Currency() const;
    MinerSystem* Miner() const;
    CloudSaveAndAuthManager* CloudSave() const;
    static void SchedulePush(int id, int seconds);
};

#endif
