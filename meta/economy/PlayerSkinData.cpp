/*
 * Turns the skin tables of the asset into owned, priced and wearable items, and carries out draws.
 * FromJson fills and checks the tables, the copy constructor gives a run its own items, and Init
 * then links the items to this object and loads their stored state and the worn set. The templates
 * at the top do the list work once for the three item types and hand out raw pointers into the
 * shared lists, valid only while those lists keep the items. A won item is unlocked before its
 * dialog opens; the callbacks that follow carry its kind and id and check a life token before they
 * touch this object.
 */
#include "meta/economy/PlayerSkinData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "framework/Utility/ItemArt.h"
#include "framework/Utility/RandomUtility.h"
#include "game/audio/AudioController.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/RewardScreens.h"
#include "platform/localization/Localization.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::EntityDescription;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper;

// Copies the items themselves, not just the pointers, so unlocking one in the copy leaves the
// source list alone. Null entries stay in place, so positions match the source.
template <class T>
std::vector<std::shared_ptr<T>> CopyItems(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& item : items) out.push_back(item ? std::make_shared<T>(*item) : nullptr);
    return out;
}

// Looks for the exact id over the whole list before trying the fallback, so the order of the items
// does not matter. A caller that needs an exact match must compare the id of what it gets back.
template <class T>
PlayerSkinItemData* Find(const std::vector<std::shared_ptr<T>>& items, const std::string& id, const char* fallback) {
    for (const auto& item : items)
        if (item && item->id == id) return item.get();
    for (const auto& item : items)
        if (item && item->id == fallback) return item.get();
    return nullptr;
}

// Appends without clearing, which lets a caller gather several lists into one pool. Items with
// another unlock method never enter, owned or not.
template <class T>
void CollectDrawable(const std::vector<std::shared_ptr<T>>& items, std::vector<PlayerSkinItemData*>& into) {
    for (const auto& item : items)
        if (item && item->unlockMethod == PlayerSkinItemData::UnlockMethod::Normal && !item->IsUnlock())
            into.push_back(item.get());
}

// A fresh list shuffled with the shared generator, first element.
PlayerSkinItemData* PickFirst(std::vector<PlayerSkinItemData*> pool) {
    // front() of an empty vector is undefined, so an exhausted pool has to leave here as null.
    if (pool.empty()) return nullptr;
    return ZelkorGames::RandomUtility::Shuffle(pool).front();
}

template <class T>
PlayerSkinItemData* PickNotOwned(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<PlayerSkinItemData*> pool;
    CollectDrawable(items, pool);
    return PickFirst(std::move(pool));
}

// Uses the same filter as the draw itself, so what is reported as available and what can be won
// cannot drift apart.
template <class T>
bool AnyDrawable(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<PlayerSkinItemData*> pool;
    CollectDrawable(items, pool);
    return !pool.empty();
}

template <class T>
bool AnyNew(const std::vector<std::shared_ptr<T>>& items) {
    for (const auto& item : items)
        if (item && item->IsNew()) return true;
    return false;
}

// The owned count is the index into the price list. With prices 100, 200, 400 and one owned item
// the next draw costs prices[1] = 200; with two it costs 400, and with three the index is past the
// end, so back() gives 400 again.
template <class T>
int Price(const std::vector<std::shared_ptr<T>>& items, const std::vector<int>& prices) {
    // A table that was never read has no prices, and back() below needs at least one.
    if (prices.empty()) return 0;
    std::size_t owned = 0;
    // Items of other unlock methods are left out, so a default item owned from the start does not
    // push the first price up.
    for (const auto& item : items)
        if (item && item->unlockMethod == PlayerSkinItemData::UnlockMethod::Normal && item->IsUnlock()) ++owned;
    return owned < prices.size() ? prices[owned] : prices.back();
}

template <class T>
void ReadItems(const nlohmann::json& fields, const char* name, std::vector<std::shared_ptr<T>>& into) {
    auto it = fields.find(name);
    // An absent field leaves the list as it was. On a fresh object that means empty, which
    // CheckTable refuses later.
    if (it == fields.end()) return;
    if (!it->is_array()) throw engine::AssetError(std::string("PlayerSkinData: \"") + name + "\" is not a list");
    into.clear();
    for (const auto& entry : *it) {
        auto item = std::make_shared<T>();
        // Both handlers put the table's name in front and throw an AssetError, so a bad item gives
        // callers one exception type, whether the item reader refused it or the JSON library did.
        try {
            item->FromJson(entry);
        } catch (const engine::AssetError& e) {
            throw engine::AssetError(std::string("PlayerSkinData: ") + name + ": " + e.what());
        } catch (const std::exception& e) {
            throw engine::AssetError(std::string("PlayerSkinData: ") + name + " has an unreadable item: " + e.what());
        }
        // Compares with the items read so far. Find returns the first match, so a second item with
        // the same id could never be reached by a lookup.
        for (const auto& known : into)
            if (known->id == item->id)
                throw engine::AssetError(std::string("PlayerSkinData: ") + name + " lists " + item->id + " twice");
        into.push_back(std::move(item));
    }
}

void ReadPrices(const nlohmann::json& fields, const char* name, std::vector<int>& into) {
    auto it = fields.find(name);
    if (it == fields.end()) return;
    if (!it->is_array()) throw engine::AssetError(std::string("PlayerSkinData: \"") + name + "\" is not a list");
    into.clear();
    for (const auto& price : *it) {
        // Fractions and strings are refused along with negative numbers: 12.5, "50" and -5 all end
        // here. Zero passes and makes that draw free.
        if (!price.is_number_integer() || price.get<long long>() < 0)
            throw engine::AssetError(std::string("PlayerSkinData: ") + name + " holds " + price.dump() +
                                     ", not a price");
        into.push_back(price.get<int>());
    }
}

// A kind's table must have prices (a draw with none would be free for ever) and its default item (every
// lookup falls back to it).
template <class T>
void CheckTable(const char* itemsName, const std::vector<std::shared_ptr<T>>& items, const char* pricesName,
                const std::vector<int>& prices, const char* defaultId) {
    if (prices.empty()) throw engine::AssetError(std::string("PlayerSkinData: ") + pricesName + " is empty");
    for (const auto& item : items)
        if (item && item->id == defaultId) return;
    throw engine::AssetError(std::string("PlayerSkinData: ") + itemsName + " has no item " + defaultId);
}

}  // namespace

// ---- worn set ----

EntityDescription<PlayerSkinData::PlayerStatus> PlayerSkinData::PlayerStatus::DescribeEntity() {
    // The names given here become part of the storage keys, as in
    // __entity.PlayerStatus.__single.head. Renaming one would orphan the value players have
    // already stored.
    return EntityDescription<PlayerStatus>("PlayerStatus")
        .Field("head", &PlayerStatus::head)
        .Field("body", &PlayerStatus::body)
        .Field("board", &PlayerStatus::board);
}

// Returns a reference into the set so that Record and Current can assign through it. Any kind
// other than Head and Body lands on board.
std::string& PlayerSkinData::PlayerStatus::Slot(SkinListStatus kind) {
    return kind == SkinListStatus::Head ? head : kind == SkinListStatus::Body ? body : board;
}

void PlayerSkinData::PlayerStatus::Record(SkinListStatus kind, const std::string& id) {
    // The back pointer is null until Init sets it; until then nothing is recorded.
    auto* item = playerSkinData ? playerSkinData->GetItem(kind, id) : nullptr;
    if (!item || !item->IsUnlock()) return;
    Slot(kind) = id;
    // Stores all three ids, not just the changed one.
    PlayerPrefsMapper::Save(*this);
}

// A read that can also write: when the recorded item is locked, the default id replaces it and is
// saved before it is returned. The reference points into the set, so a later change of that kind
// shows through it.
const std::string& PlayerSkinData::PlayerStatus::Current(SkinListStatus kind) {
    std::string& id = Slot(kind);
    auto* item = playerSkinData ? playerSkinData->GetItem(kind, id) : nullptr;
    if (item && !item->IsUnlock()) {
        id = kind == SkinListStatus::Head ? DefaultHeadId : kind == SkinListStatus::Body ? DefaultBodyId : DefaultBoardId;
        PlayerPrefsMapper::Save(*this);
    }
    return id;
}

const std::string& PlayerSkinData::PlayerStatus::CurrentHead() { return Current(SkinListStatus::Head); }
const std::string& PlayerSkinData::PlayerStatus::CurrentBody() { return Current(SkinListStatus::Body); }
const std::string& PlayerSkinData::PlayerStatus::CurrentBoard() { return Current(SkinListStatus::Board); }

// ---- skin data ----

PlayerSkinData::PlayerSkinData(const PlayerSkinData& other)
    : CloneableAsset(other),
      gachaPrice_head(other.gachaPrice_head),
      gachaPrice_body(other.gachaPrice_body),
      gachaPrice_board(other.gachaPrice_board),
      headDatas(CopyItems(other.headDatas)),
      bodyPaintDatas(CopyItems(other.bodyPaintDatas)),
      boardPaintDatas(CopyItems(other.boardPaintDatas)) {}

// Must have run before Init, which hands audioController on to the items.
void PlayerSkinData::VisitInjections(engine::Injector& injector) {
    injector.Field(currencySystem);
    injector.Field(audioController);
}

void PlayerSkinData::DrawItemPictures() const {
    // Each item's picture is drawn from its own colours; its place in its list picks the emblem.
    auto draw = [](const PlayerSkinItemData& item, ItemArt::SkinKind kind, int index) {
        // Without a sprite name there is no key to file the picture under.
        if (item.itemSprite.empty()) return;
        ItemArt::SkinLook look{kind, item.color, item.glow, false, 1.f, index};
        // Only heads have a shape and a scale. The paints keep the values set above, no cube and
        // scale 1, and for a head only the x part of its scale counts.
        if (const auto* head = dynamic_cast<const PlayerSkinItemData_Head*>(&item)) {
            look.cube = head->obj == "Cube";
            look.scale = head->scale.x;
        }
        ItemArt::AddSkinPicture(engine::render::ui::SpriteLibrary::Shared(), item.itemSprite, look);
    };
    // The index is the position in the table, so inserting an item in the middle of a list changes
    // the emblem of those after it. The items are dereferenced directly here and in Init, so the
    // lists must hold no null entries; ReadItems never adds one.
    for (std::size_t i = 0; i < headDatas.size(); ++i) draw(*headDatas[i], ItemArt::SkinKind::Head, static_cast<int>(i));
    for (std::size_t i = 0; i < bodyPaintDatas.size(); ++i) draw(*bodyPaintDatas[i], ItemArt::SkinKind::Body, static_cast<int>(i));
    for (std::size_t i = 0; i < boardPaintDatas.size(); ++i) draw(*boardPaintDatas[i], ItemArt::SkinKind::Board, static_cast<int>(i));
}

void PlayerSkinData::Init() {
    // A damaged stored field must not stop the start-up: what was read stands, the rest keeps its defaults.
    auto init = [this](PlayerSkinItemData& item) {
        // Both pointers are set before the item's own Init runs, so it can already rely on them.
        item.playerSkinData = this;
        item.audioController = audioController;
        // The try block sits inside the loop body, so one unreadable item does not keep the later
        // ones from loading.
        try {
            item.Init();
        } catch (const std::exception& e) {
            engine::Log::Error("PlayerSkinData: the stored state of " + item.id + " is unreadable: " + e.what());
        }
    };
    for (auto& item : headDatas) init(*item);
    for (auto& item : bodyPaintDatas) init(*item);
    for (auto& item : boardPaintDatas) init(*item);
    DrawItemPictures();
    // Starts from the defaults, so a repeated Init or a failed load does not keep ids from an
    // earlier state.
    playerStatus = PlayerStatus{};
    try {
        PlayerPrefsMapper::Load(playerStatus);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PlayerSkinData: the stored worn set is unreadable: ") + e.what());
    }
    // Has to come after the reset above, which clears this pointer.
    playerStatus.playerSkinData = this;
}

PlayerSkinItemData* PlayerSkinData::GetHeadData(const std::string& id) const { return Find(headDatas, id, DefaultHeadId); }
PlayerSkinItemData* PlayerSkinData::GetBodyPaintData(const std::string& id) const {
    return Find(bodyPaintDatas, id, DefaultBodyId);
}
PlayerSkinItemData* PlayerSkinData::GetBoardPaintData(const std::string& id) const {
    return Find(boardPaintDatas, id, DefaultBoardId);
}

PlayerSkinItemData* PlayerSkinData::GetItem(SkinListStatus kind, const std::string& id) const {
    switch (kind) {
        case SkinListStatus::Head: return GetHeadData(id);
        case SkinListStatus::Body: return GetBodyPaintData(id);
        case SkinListStatus::Board: return GetBoardPaintData(id);
    }
    // Reached only by a value outside the three kinds. A valid kind with an unknown id gets that
    // kind's default item instead.
    return nullptr;
}

bool PlayerSkinData::UnlockAndWear(const std::string& id) {
    PlayerSkinItemData* item = nullptr;
    // The id is compared because a lookup in the wrong kind returns a default: asking the heads
    // for BodyPaint_01 gives Head_00, which is rejected, and the body list then gives the real
    // item.
    for (SkinListStatus kind : {SkinListStatus::Head, SkinListStatus::Body, SkinListStatus::Board})
        if (auto* found = GetItem(kind, id); found && found->id == id) item = found;
    if (!item) return false;
    // Unlocking comes first because the worn set ignores ids of locked items.
    item->Unlock();
    switch (item->Kind()) {
        case SkinListStatus::Head: SetHead(id); break;
        case SkinListStatus::Body: SetBody(id); break;
        case SkinListStatus::Board: SetBoard(id); break;
    }
    return true;
}

// The event goes out before the worn set is touched, whether or not the item is owned. That is
// what lets a locked head be tried on; a listener that reads playerStatus while handling the event
// still sees the previous id.
void PlayerSkinData::SetHead(const std::string& id) {
    OnHeadChange.Invoke(id);
    playerStatus.SetHead(id);
}

void PlayerSkinData::SetBody(const std::string& id) {
    OnBodyChange.Invoke(id);
    playerStatus.SetBody(id);
}

void PlayerSkinData::SetBoard(const std::string& id) {
    OnBoardChange.Invoke(id);
    playerStatus.SetBoard(id);
}

bool PlayerSkinData::IsHeadAvailableToDraw() const { return AnyDrawable(headDatas); }
bool PlayerSkinData::IsBodyAvailableToDraw() const { return AnyDrawable(bodyPaintDatas); }
bool PlayerSkinData::IsBoardAvailableToDraw() const { return AnyDrawable(boardPaintDatas); }
bool PlayerSkinData::IsAnySkinAvailableToDraw() const {
    return IsHeadAvailableToDraw() || IsBodyAvailableToDraw() || IsBoardAvailableToDraw();
}
bool PlayerSkinData::IsNewHead() const { return AnyNew(headDatas); }
bool PlayerSkinData::IsNewBody() const { return AnyNew(bodyPaintDatas); }
bool PlayerSkinData::IsNewBoard() const { return AnyNew(boardPaintDatas); }
bool PlayerSkinData::IsAnyNewSkin() const { return IsNewHead() || IsNewBody() || IsNewBoard(); }
int PlayerSkinData::GetGachaHeadPrice() const { return Price(headDatas, gachaPrice_head); }
int PlayerSkinData::GetGachaBodyPrice() const { return Price(bodyPaintDatas, gachaPrice_body); }
int PlayerSkinData::GetGachaBoardPrice() const { return Price(boardPaintDatas, gachaPrice_board); }

// The switch has no default branch, so a value outside the three kinds falls through to 0.
int PlayerSkinData::GetGachaPrice(SkinListStatus status) const {
    switch (status) {
        case SkinListStatus::Head: return GetGachaHeadPrice();
        case SkinListStatus::Body: return GetGachaBodyPrice();
        case SkinListStatus::Board: return GetGachaBoardPrice();
    }
    return 0;
}

bool PlayerSkinData::Gacha(SkinListStatus status, engine::Transform*) {
    switch (status) {
        case SkinListStatus::Head: return GachaHead();
        case SkinListStatus::Body: return GachaBody();
        case SkinListStatus::Board: return GachaBoard();
    }
    return false;
}

// With nothing left the pick is null, and Draw turns that into false before anything is shown.
bool PlayerSkinData::GachaHead() { return Draw(GetOneNotOwnedHeadData()); }
bool PlayerSkinData::GachaBody() { return Draw(GetOneNotOwnedBodyPaintData()); }
bool PlayerSkinData::GachaBoard() { return Draw(GetOneNotOwnedBoardPaintData()); }

bool PlayerSkinData::Draw(PlayerSkinItemData* item) {
    if (!item) return false;
    // Ownership is settled before the dialog opens, so an app closed while it is showing does not
    // lose the prize.
    item->Unlock();
    RewardScreens::Prize prize;
    prize.iconSprite = item->itemSprite;
    prize.rewardType = static_cast<int>(item->GetRewardType());
    prize.displayText = item->GetRewardDisplayText();
    // The dialog may outlast this object. The lambda holds a raw this and may use it only after
    // the token proves the object is still there.
    std::weak_ptr<void> alive = LifeToken();
    // Kind and id are kept instead of the item pointer, and the item is looked up again when the
    // dialog closes.
    const SkinListStatus kind = item->Kind();
    const std::string id = item->id;
    // The lambda itself has no guard against a second run; it relies on ShowReward to pass on one
    // closing only.
    RewardScreens::ShowReward({prize}, [this, alive, kind, id] {
        if (alive.expired()) return;
        RewardScreens::SkinDrawFinished();
        ShowSkinApplyConfirm(GetItem(kind, id));
    });
    // Runs as soon as the dialog has been asked for, not when it closes.
    RewardScreens::RefreshNotify();
    return true;
}

void PlayerSkinData::ShowSkinApplyConfirm(PlayerSkinItemData* skin) {
    if (!skin) return;
    // The player may answer much later, so the same token check guards this callback. Nothing is
    // worn unless the offer is confirmed.
    std::weak_ptr<void> alive = LifeToken();
    const SkinListStatus kind = skin->Kind();
    const std::string id = skin->id;
    RewardScreens::ShowWearOffer(platform::Localization::GetTranslation("ApplySkin"), skin->itemSprite,
                                 [this, alive, kind, id] {
                                     if (alive.expired()) return;
                                     if (kind == SkinListStatus::Head) SetHead(id);
                                     else if (kind == SkinListStatus::Body) SetBody(id);
                                     else SetBoard(id);
                                     if (audioController) audioController->PlaySFX_Wear();
                                 });
}

PlayerSkinItemData* PlayerSkinData::GetOneNotOwnedHeadData() const { return PickNotOwned(headDatas); }
PlayerSkinItemData* PlayerSkinData::GetOneNotOwnedBodyPaintData() const { return PickNotOwned(bodyPaintDatas); }
PlayerSkinItemData* PlayerSkinData::GetOneNotOwnedBoardPaintData() const { return PickNotOwned(boardPaintDatas); }

// One pool over all kinds, so a kind with more items left has more chances. With 4 heads, 2 body
// paints and 1 board paint left, the pool holds 7 entries, 4 of them heads.
PlayerSkinItemData* PlayerSkinData::GetOneNotOwnedPrize() const {
    std::vector<PlayerSkinItemData*> pool;
    CollectDrawable(headDatas, pool);
    CollectDrawable(bodyPaintDatas, pool);
    CollectDrawable(boardPaintDatas, pool);
    return PickFirst(std::move(pool));
}

// Reads all six tables before checking any, and changes the object as it goes. When it throws, the
// object may be left partly filled.
void PlayerSkinData::FromJson(const nlohmann::json& fields) {
    ReadPrices(fields, "gachaPrice_head", gachaPrice_head);
    ReadPrices(fields, "gachaPrice_body", gachaPrice_body);
    ReadPrices(fields, "gachaPrice_board", gachaPrice_board);
    ReadItems(fields, "headDatas", headDatas);
    ReadItems(fields, "bodyPaintDatas", bodyPaintDatas);
    ReadItems(fields, "boardPaintDatas", boardPaintDatas);
    CheckTable("headDatas", headDatas, "gachaPrice_head", gachaPrice_head, DefaultHeadId);
    CheckTable("bodyPaintDatas", bodyPaintDatas, "gachaPrice_body", gachaPrice_body, DefaultBodyId);
    CheckTable("boardPaintDatas", boardPaintDatas, "gachaPrice_board", gachaPrice_board, DefaultBoardId);
}
