/*
 * Runs a daily prize draw and remembers across starts what is on the board, what was drawn and
 * what is still unpaid. Init loads that state, pays what an earlier run left pending and resets
 * the board on a new day. DrawPrize picks a weighted prize, at once or after a rewarded ad, and
 * stores it as pending; ShowGetPrizeAnimation later pays it and shows the reward. Song prizes need
 * the song catalogue, so paying them and building a board wait for it in routines.
 */
#include "meta/economy/LuckyDrawSystem.h"

#include <algorithm>
#include <chrono>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/core/World.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/RandomUtility.h"
#include "framework/Utility/Utility.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/services/AnalyticsManager.h"

namespace {

using Prize = LuckyDrawSystem::LuckyDrawPrize;
using Wrapper = LuckyDrawSystem::PrizeWrapper;
using Assets::Plugins::EntityToPlayerPrefs::DateTime;
using Assets::Plugins::EntityToPlayerPrefs::DateTimeKind;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper;

// Indexed by the prize's number, so the order must match the enum. The same numbers are written to
// storage, so moving an entry would also change what saved boards mean.
constexpr const char* kPrizeNames[] = {"Coin_Mini",   "Song_Easy", "Coin_Small", "Skin_Head", "Song_Normal",
                                       "Coin_Medium", "Skin_Body", "Coin_Big",   "Song_Hard", "Skin_Board"};
// The bound for turning a number into a prize. It must equal the length of kPrizeNames, which is
// indexed with such prizes without a further check.
constexpr int kPrizeCount = 10;

bool IsCoin(Prize p) {
    return p == Prize::Coin_Mini || p == Prize::Coin_Small || p == Prize::Coin_Medium || p == Prize::Coin_Big;
}
bool IsSong(Prize p) { return p == Prize::Song_Easy || p == Prize::Song_Normal || p == Prize::Song_Hard; }

int CoinAmount(Prize p) {
    switch (p) {
        case Prize::Coin_Small: return LuckyDrawSystem::Coin_Small_Amount;
        case Prize::Coin_Medium: return LuckyDrawSystem::Coin_Medium_Amount;
        case Prize::Coin_Big: return LuckyDrawSystem::Coin_Big_Amount;
        // Also reached by prizes that are not coins, so callers rule those out first.
        default: return LuckyDrawSystem::Coin_Mini_Amount;
    }
}

SongDifficulty DifficultyOf(Prize p) {
    return p == Prize::Song_Hard ? SongDifficulty::Hard : p == Prize::Song_Normal ? SongDifficulty::Normal : SongDifficulty::Easy;
}

// The stored form of a list of prizes: a JSON array of {"prize": number, "id": text}, written without spaces.
std::string WriteWrappers(const std::vector<Wrapper>& list) {
    // The ordered type keeps "prize" before "id": an easy song with the id s1 becomes
    // [{"prize":1,"id":"s1"}].
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& w : list) out.push_back({{"prize", static_cast<int>(w.prize)}, {"id", w.id}});
    return out.dump();
}

// Adds the entries to `into` one by one; false at the first fault (what was read stays).
bool ReadWrappers(const std::string& text, std::vector<Wrapper>& into) {
    try {
        const auto list = nlohmann::json::parse(text);
        if (!list.is_array()) return false;
        for (const auto& entry : list) {
            const int number = entry.at("prize").get<int>();
            // Refused here, because a number outside 0 to 9 would later read past the end of
            // kPrizeNames.
            if (number < 0 || number >= kPrizeCount) return false;
            into.push_back({static_cast<Prize>(number), entry.at("id").get<std::string>()});
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Takes the number or the exact name, so 3 and "Skin_Head" give the same prize. A number out of
// range falls through to the error like an unknown name.
Prize PrizeFromJson(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        const int n = j.get<int>();
        if (n >= 0 && n < kPrizeCount) return static_cast<Prize>(n);
    } else if (j.is_string()) {
        for (int i = 0; i < kPrizeCount; ++i)
            if (j.get<std::string>() == kPrizeNames[i]) return static_cast<Prize>(i);
    }
    throw engine::AssetError("LuckyDrawSystem: " + j.dump() + " is not a prize");
}

std::vector<Prize> PrizesFromJson(const nlohmann::json& fields, const char* name, std::vector<Prize> fallback) {
    auto it = fields.find(name);
    // A missing list keeps the fallback, while one that is present but empty replaces it with
    // nothing.
    if (it == fields.end()) return fallback;
    if (!it->is_array()) throw engine::AssetError(std::string("LuckyDrawSystem: \"") + name + "\" is not a list");
    std::vector<Prize> out;
    for (const auto& j : *it) out.push_back(PrizeFromJson(j));
    return out;
}

// The shared routine runner; none outside a world (tools).
ZelkorGames::CoroutineManager* Runner() {
    return engine::World::HasCurrent() ? ZelkorGames::CoroutineManager::Instance() : nullptr;
}

// Days since 0001-01-01, the stored dates' count.
std::int64_t DayNumber(std::chrono::year_month_day date) {
    // sys_days counts from 1970-01-01, so the day number of the epoch is added: that date gives
    // exactly the offset, the day after it one more.
    return std::chrono::sys_days{date}.time_since_epoch().count() + DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
}

}  // namespace

Assets::Plugins::EntityToPlayerPrefs::EntityDescription<LuckyDrawSystem> LuckyDrawSystem::DescribeEntity() {
    // The field names become part of the stored keys, and Init reads one of those keys by hand.
    // The parsed board is not among the fields; it is rebuilt from prizeJson.
    return Assets::Plugins::EntityToPlayerPrefs::EntityDescription<LuckyDrawSystem>("LuckyDrawSystem")
        .Field("drawTimes", &LuckyDrawSystem::drawTimes)
        .Field("alreadyDrawPrize", &LuckyDrawSystem::alreadyDrawPrize)
        .Field("lastResetPrizeDate", &LuckyDrawSystem::lastResetPrizeDate)
        .Field("prizeJson", &LuckyDrawSystem::prizeJson)
        .Field("pendingPrizeJson", &LuckyDrawSystem::pendingPrizeJson);
}

LuckyDrawSystem::LuckyDrawSystem() {
    for (int i = 0; i < kPrizeCount; ++i) PrizeOrder.push_back(static_cast<Prize>(i));
    const std::pair<Prize, int> weights[] = {{Prize::Coin_Mini, 5},   {Prize::Song_Easy, 4}, {Prize::Coin_Small, 4},
                                             {Prize::Skin_Head, 1},   {Prize::Song_Normal, 4}, {Prize::Coin_Medium, 2},
                                             {Prize::Skin_Body, 1},   {Prize::Coin_Big, 1},  {Prize::Song_Hard, 4},
                                             {Prize::Skin_Board, 1}};
    // Each prize is repeated as often as its weight, so an even pick from the list is a weighted
    // one. The weights add up to 27, which gives Coin_Mini 5 chances in 27 and Coin_Big 1.
    for (const auto& [prize, weight] : weights) DrawPrizeWeight.insert(DrawPrizeWeight.end(), weight, prize);
}

// The methods below test these pointers before using them, and without one of them the songs,
// skins or coins concerned are not offered or not paid.
void LuckyDrawSystem::VisitInjections(engine::Injector& injector) {
    injector.Field(songSaveDataManager);
    injector.Field(playerSkinData);
    injector.Field(currencySystem);
}

void LuckyDrawSystem::Store() { PlayerPrefsMapper::Save(*this); }

void LuckyDrawSystem::Init() {
    try {
        PlayerPrefsMapper::Load(*this);
    } catch (const std::exception& e) {
        // A damaged field must not stop the start-up: the board starts afresh, the unpaid prizes are still paid.
        engine::Log::Error(std::string("LuckyDraw: the stored state is unreadable (") + e.what() +
                           "); the board starts afresh");
        prizeJson.clear();
        // Read separately by its full key, because a load that threw may have stopped before this
        // field. The key must follow the names in DescribeEntity.
        pendingPrizeJson = Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetString(
            "__entity.LuckyDrawSystem.__single.pendingPrizeJson");
    }
    prizeDictionary.clear();
    const bool readable = !prizeJson.empty() && ReadWrappers(prizeJson, prizeDictionary);
    // Paid before a possible reset, so a new board is chosen after these items were unlocked.
    PayPendingAtStart();
    // An empty set that was stored whole is today's board too (a player who owns everything): resetting it at
    // every start would give the day's draws again.
    const bool sameDay = DayNumber(ZelkorGames::GameSystem::Utility::GetLocalDate()) <=
                         lastResetPrizeDate.ticks / DateTime::kTicksPerDay;
    // A clock set back to before the last reset still counts as the same day and brings no new
    // draws. A board that cannot be read is rebuilt even on the same day, which also clears the
    // day's draws.
    if (!sameDay || !readable) ResetPrize();
}

int LuckyDrawSystem::LeftDrawTimes() const {
    // With three draws a day and one made, 2 are left. The clamp keeps a stored list that is
    // longer than the limit from giving a negative count.
    return std::clamp(AvailableMaxDrawTime - static_cast<int>(alreadyDrawPrize.size()), 0, AvailableMaxDrawTime);
}

bool LuckyDrawSystem::IsPrizeDrawed(Prize prize) const {
    return std::find(alreadyDrawPrize.begin(), alreadyDrawPrize.end(), static_cast<int>(prize)) != alreadyDrawPrize.end();
}

// The pointer leads into prizeDictionary and holds only until the board is changed. Null means the
// board has no entry for this prize.
const std::string* LuckyDrawSystem::FindPrizeId(Prize prize) const {
    for (const auto& w : prizeDictionary)
        if (w.prize == prize) return &w.id;
    return nullptr;
}

bool LuckyDrawSystem::IsItemAvailable(Prize prize) const {
    // Coins need no entry on the board; a song or a skin without one is not on offer.
    if (IsCoin(prize)) return true;
    const std::string* id = FindPrizeId(prize);
    if (!id) return false;
    // A song the catalogue no longer has is sold out until the next reset.
    if (IsSong(prize)) return songSaveDataManager && songSaveDataManager->GetSongData(*id) != nullptr;
    return true;
}

LuckyDrawSystem::PrizeViewInfo LuckyDrawSystem::GetPrizeViewInfo(Prize prize) const {
    // At most one part gets filled. A song or skin without an id or without its data source leaves
    // the result empty, so the caller has to expect that.
    PrizeViewInfo info;
    const std::string* id = FindPrizeId(prize);
    if (IsSong(prize)) {
        if (id && songSaveDataManager) info.song = songSaveDataManager->GetSongData(*id);
    } else if (prize == Prize::Skin_Head || prize == Prize::Skin_Body || prize == Prize::Skin_Board) {
        if (id && playerSkinData) {
            info.skin = prize == Prize::Skin_Head   ? playerSkinData->GetHeadData(*id)
                        : prize == Prize::Skin_Body ? playerSkinData->GetBodyPaintData(*id)
                                                    : playerSkinData->GetBoardPaintData(*id);
        }
    } else {
        info.coin = CurrencyUsageData{Currency::Type::Coin, CoinAmount(prize)};
    }
    return info;
}

std::vector<std::int32_t> LuckyDrawSystem::GetUnAvailablePrizeIndex() const {
    // Starts with today's draws and adds what the player already has. A song drawn today and since
    // unlocked can appear twice, which does no harm to callers that just search the list.
    std::vector<std::int32_t> out = alreadyDrawPrize;
    for (Prize p : {Prize::Song_Easy, Prize::Song_Normal, Prize::Song_Hard}) {
        const std::string* id = FindPrizeId(p);
        auto song = id && songSaveDataManager ? songSaveDataManager->GetSongData(*id) : nullptr;
        if (song && song->IsSongAvailableOnList()) out.push_back(static_cast<int>(p));
    }
    for (Prize p : {Prize::Skin_Head, Prize::Skin_Board, Prize::Skin_Body}) {
        const std::string* id = FindPrizeId(p);
        if (!id || !playerSkinData) continue;
        PlayerSkinItemData* item = p == Prize::Skin_Head   ? playerSkinData->GetHeadData(*id)
                                   : p == Prize::Skin_Body ? playerSkinData->GetBodyPaintData(*id)
                                                           : playerSkinData->GetBoardPaintData(*id);
        // The ids are compared so that an item counts only when it is exactly the one on the
        // board.
        if (item && item->id == *id && item->IsUnlock()) out.push_back(static_cast<int>(p));
    }
    return out;
}

// ---- draw ----

void LuckyDrawSystem::DrawPrize(std::function<void(std::optional<Prize>)> OnComplete) {
    if (LeftDrawTimes() <= 0) {
        if (OnComplete) OnComplete(std::nullopt);
        return;
    }
    // drawTimes counts draws over all days and is not cleared by a reset, so just the very first
    // draw is free of an ad.
    if (drawTimes <= 0) {
        Draw(OnComplete);
        return;
    }
    AnalyticsManager::LogCustomEvent("ad_click_Lucky", {});
    ApplovinAdManager::RewardScene = "Luckydraw";
    // Shared, because the callback may be copied and the copies must agree on whether the ad was
    // answered.
    auto answered = std::make_shared<bool>(false);
    // The ad can answer after this system is gone. The token is tested before any member is
    // touched, and in that case OnComplete is not called either.
    std::weak_ptr<void> alive = LifeToken();
    AdFactory::Instance()->ShowRewardedAds(
        [this, answered, alive, OnComplete = std::move(OnComplete)](RewardResult result) mutable {
            // One ad pays for one draw, even when its answer comes twice.
            if (*answered || alive.expired()) return;
            *answered = true;
            if (result == RewardResult::Success) Draw(OnComplete);
            else if (OnComplete) OnComplete(std::nullopt);
        },
        "", "LuckyDraw_LuckyDraw");
}

std::optional<Prize> LuckyDrawSystem::PickPrize() const {
    std::vector<Prize> pool = DrawPrizeWeight;
    ZelkorGames::RandomUtility::Shuffle(pool);
    const auto unavailable = GetUnAvailablePrizeIndex();
    // Removes all copies of an unavailable prize, so its whole weight leaves the pool and the rest
    // share the chances.
    std::erase_if(pool, [&](Prize p) {
        return std::find(unavailable.begin(), unavailable.end(), static_cast<int>(p)) != unavailable.end();
    });
    const int n = static_cast<int>(pool.size());
    // k is drawn over the whole pool, before the prizes not on offer are left out.
    int k = n < 2 ? 0 : std::uniform_int_distribution<int>(0, n - 2)(ZelkorGames::RandomUtility::r());
    std::optional<Prize> firstOnOffer;
    // Passes over k entries on offer and returns the next. With 5 entries in the pool k is at most
    // 3; if it is 3 and only two are on offer, the loop ends without a pick and the fallbacks
    // below decide.
    for (Prize p : pool) {
        if (!IsItemAvailable(p)) continue;
        if (!firstOnOffer) firstOnOffer = p;
        if (k-- == 0) return p;
    }
    // The fallback prize only when it was not drawn today; else another prize of the pool on offer, else any
    // coin prize not drawn today (three draws a day leave one of the four).
    if (!IsPrizeDrawed(Prize::Coin_Mini)) return Prize::Coin_Mini;
    if (firstOnOffer) return firstOnOffer;
    for (Prize p : {Prize::Coin_Small, Prize::Coin_Medium, Prize::Coin_Big})
        if (!IsPrizeDrawed(p)) return p;
    return std::nullopt;
}

void LuckyDrawSystem::Draw(std::function<void(std::optional<Prize>)>& OnComplete) {
    const std::optional<Prize> prize = PickPrize();
    if (!prize) {
        engine::Log::Error("LuckyDraw: no prize is left to draw today");
        if (OnComplete) OnComplete(std::nullopt);
        return;
    }
    // The draw is used up and stored before the caller hears of it, so closing the game during the
    // spin does not give it back.
    alreadyDrawPrize.push_back(static_cast<int>(*prize));
    ++drawTimes;
    // Kept pending until paid: the page pays at the end of its spin, and a spin that never ends is paid at
    // the next start.
    std::vector<Wrapper> pending;
    // An empty text is not valid JSON, so it is read as an empty list.
    ReadWrappers(pendingPrizeJson.empty() ? "[]" : pendingPrizeJson, pending);
    const std::string* id = FindPrizeId(*prize);
    // The id is copied into the pending entry, because the board may be reset before the prize is
    // paid. Coins need none.
    pending.push_back({*prize, IsCoin(*prize) || !id ? std::string() : *id});
    pendingPrizeJson = WriteWrappers(pending);
    Store();
    // Called last: the receiver may go on to ShowGetPrizeAnimation, which looks for the entry just
    // written.
    if (OnComplete) OnComplete(prize);
}

// ---- paying ----

bool LuckyDrawSystem::SongCatalogueReady() const { return !songSaveDataManager || songSaveDataManager->IsInit; }

// Hands out one prize and returns what the reward screen should show, or nothing when it could not
// be paid. It does not touch the pending list; the callers take the entry out in both cases.
std::optional<RewardScreens::Prize> LuckyDrawSystem::Pay(const Wrapper& prize) {
    RewardScreens::Prize shown;
    if (IsSong(prize.prize)) {
        auto song = songSaveDataManager ? songSaveDataManager->GetSongData(prize.id) : nullptr;
        if (!song) {
            engine::Log::Error("LuckyDraw: the song " + prize.id + " of the prize is not in the catalogue");
            return std::nullopt;
        }
        song->UnlockByLuckyDraw();
        const SongDifficulty difficulty = song->difficulty;
        shown.rewardType = 1;
        shown.songPackType = difficulty;
        shown.cover = songSaveDataManager->GetTexture2D(song->coverPath());
        // Titles and authors come from outside: shown as they stand, never read as tags.
        shown.displayText = "<sprite=3>" + engine::ui::EscapeRichText(song->title()) + "<size=70%><color=#" +
                            songSaveDataManager->GetPackTypeTextColorHex(difficulty) + "> (" +
                            songSaveDataManager->GetSongTypeDisplayName(difficulty) +
                            ")</color></size>\n<size=60%><color=#C6C6C6>" + engine::ui::EscapeRichText(song->author()) + "</color></size>";
        return shown;
    }
    if (IsCoin(prize.prize)) {
        const int amount = CoinAmount(prize.prize);
        if (!currencySystem) {
            engine::Log::Error("LuckyDraw: no currency system to pay " + std::to_string(amount) + " coins");
            return std::nullopt;
        }
        currencySystem->AddCurrency(Currency::Type::Coin, amount, "LuckyDraw");
        if (Currency* coin = currencySystem->GetCurrency(Currency::Type::Coin)) shown.iconSprite = coin->BigIcon;
        shown.displayText = "x" + std::to_string(amount);
        return shown;
    }
    PlayerSkinItemData* item = nullptr;
    if (playerSkinData) {
        item = prize.prize == Prize::Skin_Head   ? playerSkinData->GetHeadData(prize.id)
               : prize.prize == Prize::Skin_Body ? playerSkinData->GetBodyPaintData(prize.id)
                                                 : playerSkinData->GetBoardPaintData(prize.id);
    }
    // The id must match exactly, otherwise a different skin would be unlocked.
    if (!item || item->id != prize.id) {
        engine::Log::Error("LuckyDraw: the skin " + prize.id + " of the prize is not in the skin data");
        return std::nullopt;
    }
    item->Unlock();
    shown.iconSprite = item->itemSprite;
    shown.displayText = item->GetRewardDisplayText();
    return shown;
}

void LuckyDrawSystem::PayPendingAtStart() {
    std::vector<Wrapper> pending;
    if (pendingPrizeJson.empty()) return;
    if (!ReadWrappers(pendingPrizeJson, pending))
        engine::Log::Error("LuckyDraw: the unpaid prizes are unreadable; paying what could be read");
    std::vector<Wrapper> later;
    for (const auto& w : pending) {
        // Coins and skins can be paid at once, but a song cannot be looked up before the catalogue
        // is ready. From a coin and a song, the coin is paid here and the song alone is stored
        // again.
        if (IsSong(w.prize) && !SongCatalogueReady()) {
            later.push_back(w);
            continue;
        }
        engine::Log::Info("LuckyDraw: paying the prize of an unfinished draw: " +
                          std::string(kPrizeNames[static_cast<int>(w.prize)]));
        // The result is dropped: no reward screen appears at the start, and a prize that fails is
        // logged and not kept.
        Pay(w);
    }
    pendingPrizeJson = later.empty() ? std::string() : WriteWrappers(later);
    Store();
    // Without a runner the songs simply stay in the stored list until the next start.
    if (!later.empty())
        if (auto* runner = Runner()) runner->StartRoutine(PayPendingSongsRoutine());
}

engine::Routine LuckyDrawSystem::PayPendingSongsRoutine() {
    co_await engine::WaitUntil{[this] { return SongCatalogueReady(); }};
    std::vector<Wrapper> pending;
    // Read again after the wait, since draws made in the meantime have added their own entries.
    ReadWrappers(pendingPrizeJson.empty() ? "[]" : pendingPrizeJson, pending);
    std::vector<Wrapper> kept;
    for (const auto& w : pending) {
        // Entries that are not songs can only come from draws made since the start, so they are
        // left for ShowGetPrizeAnimation to pay.
        if (IsSong(w.prize)) Pay(w);
        else kept.push_back(w);
    }
    pendingPrizeJson = kept.empty() ? std::string() : WriteWrappers(kept);
    Store();
}

engine::Routine LuckyDrawSystem::ShowGetPrizeAnimation(Prize prize) {
    if (IsSong(prize) && !SongCatalogueReady()) co_await engine::WaitUntil{[this] { return SongCatalogueReady(); }};
    // The list is read after the wait for the same reason: it may have changed while the routine
    // was suspended.
    std::vector<Wrapper> pending;
    ReadWrappers(pendingPrizeJson.empty() ? "[]" : pendingPrizeJson, pending);
    auto it = std::find_if(pending.begin(), pending.end(), [prize](const Wrapper& w) { return w.prize == prize; });
    if (it == pending.end()) {
        engine::Log::Warning("LuckyDraw: " + std::string(kPrizeNames[static_cast<int>(prize)]) +
                             " is not waiting to be paid");
        co_return;
    }
    // A copy, because erasing the entry makes the iterator invalid.
    const Wrapper paying = *it;
    pending.erase(it);
    // Paid first, then no longer pending: a stop in between pays again at the next start rather than never.
    std::optional<RewardScreens::Prize> shown = Pay(paying);
    pendingPrizeJson = pending.empty() ? std::string() : WriteWrappers(pending);
    Store();
    // A prize that could not be paid has left the pending list as well, but there is nothing to
    // show.
    if (!shown) co_return;
    // Set by the screen's close callback and polled below, so the routine ends only once the
    // player has closed the reward. It is shared, so the callback stays valid if the routine goes
    // first.
    auto closed = std::make_shared<bool>(false);
    RewardScreens::ShowReward({*shown}, [closed] { *closed = true; });
    // A named wait: the compiler destroys a captured shared_ptr of a temporary awaited object twice.
    engine::WaitUntil untilClosed{[closed] { return *closed; }};
    co_await untilClosed;
}

// ---- reset ----

void LuckyDrawSystem::ResetPrize() {
    // Outside a world there is no runner, and the board stays as it was.
    if (auto* runner = Runner()) runner->StartRoutine(ResetPrizeRoutine());
}

engine::Routine LuckyDrawSystem::ResetPrizeRoutine() {
    // Cleared before the wait, so the new day's draws are open at once, with coins alone on offer
    // until the board is filled. The list is not cleared again afterwards, so a draw made during
    // the wait still counts.
    alreadyDrawPrize.clear();
    prizeDictionary.clear();
    co_await engine::WaitUntil{[this] { return SongCatalogueReady(); }};
    if (playerSkinData) {
        // When the player owns everything of a sort, no item comes back and that prize is left off
        // the board until a later reset.
        if (auto* item = playerSkinData->GetOneNotOwnedBoardPaintData()) prizeDictionary.push_back({Prize::Skin_Board, item->id});
        if (auto* item = playerSkinData->GetOneNotOwnedHeadData()) prizeDictionary.push_back({Prize::Skin_Head, item->id});
        if (auto* item = playerSkinData->GetOneNotOwnedBodyPaintData()) prizeDictionary.push_back({Prize::Skin_Body, item->id});
    }
    if (songSaveDataManager) {
        for (Prize p : {Prize::Song_Easy, Prize::Song_Normal, Prize::Song_Hard})
            if (auto song = songSaveDataManager->GetOnNotOwnedSongData(DifficultyOf(p)))
                prizeDictionary.push_back({p, song->id});
    }
    const auto today = ZelkorGames::GameSystem::Utility::GetLocalDate();
    // Set only after the wait: if the game stops before this point, the old date is still stored
    // and the next start resets again.
    lastResetPrizeDate = DateTime{DayNumber(today) * DateTime::kTicksPerDay, DateTimeKind::Local};
    // With nothing left to win but coins this is "[]", which Init accepts as a whole board and
    // does not take for a missing one.
    prizeJson = WriteWrappers(prizeDictionary);
    Store();
}

void LuckyDrawSystem::FromJson(const nlohmann::json& fields) {
    // Each list that is absent keeps the constructor's default. A bad entry throws before its list
    // is assigned, so that list stays unchanged.
    PrizeOrder = PrizesFromJson(fields, "PrizeOrder", PrizeOrder);
    DrawPrizeWeight = PrizesFromJson(fields, "DrawPrizeWeight", DrawPrizeWeight);
}
