/*
 * Passes analytics calls on to whichever hooks are set and works out the values that describe the
 * device, the player's first day and the screen in view. The Log methods share one pattern: test
 * the static hook, then call it on the caller's thread, so a call made before the hook is set
 * leaves no trace. The counters and the launch stamp live in PlayerPrefs and so do not depend on
 * the hooks. Platform values are read afresh at each call and fall back to a fixed text when the
 * service behind them is absent.
 */
#include "meta/services/AnalyticsManager.h"

#include <map>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/services/AnalysicDefine.h"
#include "platform/PlatformServices.h"
#include "viewsystem/ViewController.h"

void AnalyticsManager::LogCustomEvent(const std::string& name, const AnalyticsParameters& parameterValue) {
    // Calling an empty std::function throws std::bad_function_call; this test is what turns an
    // unset hook into a dropped event.
    if (LogCustomEventImpl) LogCustomEventImpl(name, parameterValue);
}

void AnalyticsManager::LogUserProperties(const std::string& name, const std::string& property) {
    if (LogUserPropertiesImpl) LogUserPropertiesImpl(name, property);
}

void AnalyticsManager::LogCurrentScreen(const std::string& name) {
    if (LogCurrentScreenImpl) LogCurrentScreenImpl(name);
}

void AnalyticsManager::LogTutorialStart() {
    if (LogTutorialStartImpl) LogTutorialStartImpl();
}

void AnalyticsManager::LogTutorialComplete() {
    if (LogTutorialCompleteImpl) LogTutorialCompleteImpl();
}

void AnalyticsManager::LogLevelUp(const std::string& character, int level) {
    if (LogLevelUpImpl) LogLevelUpImpl(character, level);
}

void AnalyticsManager::LogEarnCurrency(const std::string& currency, int amount, const std::string& source) {
    if (LogEarnCurrencyImpl) LogEarnCurrencyImpl(currency, amount, source);
}

void AnalyticsManager::LogConsumeCurrency(const std::string& currency, int amount, const std::string& item) {
    if (LogConsumeCurrencyImpl) LogConsumeCurrencyImpl(currency, amount, item);
}

void AnalyticsManager::LogUnique_PU() {
    try {
        std::map<std::string, std::string> values;
        (void)values;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void AnalyticsManager::CountPlayTimes() {
    // A key that was never stored reads as 0, so the first call stores 1.
    engine::PlayerPrefs::SetInt(isNewPlayerKey, engine::PlayerPrefs::GetInt(isNewPlayerKey, 0) + 1);
}

int AnalyticsManager::GetIsOldPlayer() { return engine::PlayerPrefs::GetInt(isNewPlayerKey, 0) < 4 ? 1 : 0; }

void AnalyticsManager::StoreLaunchTimeIfAbsent() {
    // Zero and negative stamps count as absent and are overwritten, in line with Is_FirstOpen,
    // which does not accept them as a launch either.
    if (engine::PlayerPrefs::GetInt(LaunchTimeKey, 0) > 0) return;
    engine::PlayerPrefs::SetInt(LaunchTimeKey, ZelkorGames::GlobalTimer::CurrentTimeStamp());
}

int AnalyticsManager::Is_FirstOpen() {
    std::int32_t now = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    std::int32_t launch = engine::PlayerPrefs::GetInt(LaunchTimeKey, 0);
    // With no usable stamp the difference below becomes 0 and the answer 1. Nothing is stored
    // here; that is left to StoreLaunchTimeIfAbsent.
    if (launch <= 0) launch = now;
    // A difference of 86400 still gives 1, 86401 gives 0. Subtracting in 64 bits rules out
    // overflow, and a launch stamp later than now gives a negative difference, hence 1.
    return static_cast<std::int64_t>(now) - launch < 86401 ? 1 : 0;
}

int AnalyticsManager::GetPlay_Song_X_Time() { return engine::PlayerPrefs::GetInt(Play_Song_X_Time, 0); }

void AnalyticsManager::AddPlay_Song_X_Time() {
    engine::PlayerPrefs::SetInt(Play_Song_X_Time, GetPlay_Song_X_Time() + 1);
}

void AnalyticsManager::LogPlaySongCount(const std::string& songId) {
    const int count = GetPlay_Song_X_Time();
    // Counts 0 to 10 pass, which makes eleven events. At 11 the method returns before raising the
    // count, so the stored value stays at 11.
    if (count > 10) return;
    LogCustomEvent(AnalysicDefine::Event::play_song_x + std::to_string(count + 1),
                   {{AnalysicDefine::EventParameters::Song_id, songId}});
    // The count rises even when no hook is set: a play whose event was dropped still uses up its
    // number.
    AddPlay_Song_X_Time();
}

std::string AnalyticsManager::GetOs() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer: return "iOS";
        case engine::RuntimePlatform::Android: return "Android";
        default: return "other";
    }
}

std::string AnalyticsManager::GetNetworkState() {
    auto* plugin = platform::PlatformServices::Native();
    if (!plugin) return "Offline";
    const auto& c = plugin->GetConnectivity();
    if (!c.online) return "Offline";
    // Wifi is tested first and wins when both links are reported. A device that is online over
    // neither of them falls through to "Offline".
    if (c.wifi) return "Wifi";
    if (c.mobile) return "Cellular";
    return "Offline";
}

std::string AnalyticsManager::Get2LetterISOCodeFromSystemLanguage() {
    using L = platform::SystemLanguage;
    auto* device = platform::PlatformServices::Device();
    // Without a device service the language is Unknown, which has no entry in the table and so
    // ends as "EN".
    const L language = device ? device->systemLanguage() : L::Unknown;
    // Built once, on the first call. Hebrew and Indonesian have the older ISO 639 codes IW and IN
    // instead of HE and ID; the tests expect these, so a change here alters the values reported.
    static const std::map<L, const char*> codes = {
        {L::Afrikaans, "AF"}, {L::Arabic, "AR"},     {L::Basque, "EU"},     {L::Belarusian, "BY"},
        {L::Bulgarian, "BG"}, {L::Catalan, "CA"},    {L::Chinese, "ZH"},    {L::Czech, "CS"},
        {L::Danish, "DA"},    {L::Dutch, "NL"},      {L::English, "EN"},    {L::Estonian, "ET"},
        {L::Faroese, "FO"},   {L::Finnish, "FI"},    {L::French, "FR"},     {L::German, "DE"},
        {L::Greek, "EL"},     {L::Hebrew, "IW"},     {L::Hungarian, "HU"},  {L::Icelandic, "IS"},
        {L::Indonesian, "IN"}, {L::Italian, "IT"},   {L::Japanese, "JA"},   {L::Korean, "KO"},
        {L::Latvian, "LV"},   {L::Lithuanian, "LT"}, {L::Norwegian, "NO"},  {L::Polish, "PL"},
        {L::Portuguese, "PT"}, {L::Romanian, "RO"},  {L::Russian, "RU"},    {L::SerboCroatian, "SH"},
        {L::Slovak, "SK"},    {L::Slovenian, "SL"},  {L::Spanish, "ES"},    {L::Swedish, "SV"},
        {L::Thai, "TH"},      {L::Turkish, "TR"},    {L::Ukrainian, "UK"},  {L::Vietnamese, "VI"},
    };
    auto it = codes.find(language);
    return it == codes.end() ? "EN" : it->second;
}

std::string AnalyticsManager::GetSceneId() {
    // Before a view controller exists, and below while it has no current page, the scene is the
    // empty string.
    auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get();
    if (!view) return "";
    // By the page's name: live overlays are keyed by a prefixed key, not by the bare name.
    if (view->IsViewPageExsit("SongList_Overlay") && view->IsOverPageLive("SongList_Overlay", false)) return "SongList_Overlay";
    return view->currentViewPage ? view->currentViewPage->name : "";
}

void AnalyticsManager::ResetForTests() {
    // The hooks are static and would otherwise carry over from one test to the next. The counters
    // in PlayerPrefs are not touched here.
    IsInit = false;
    LogCurrentScreenImpl = nullptr;
    LogUserPropertiesImpl = nullptr;
    LogCustomEventImpl = nullptr;
    LogTutorialStartImpl = nullptr;
    LogTutorialCompleteImpl = nullptr;
    LogLevelUpImpl = nullptr;
    LogEarnCurrencyImpl = nullptr;
    LogConsumeCurrencyImpl = nullptr;
}
