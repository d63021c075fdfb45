#include "meta/economy/PlayerSkinData.h"

#include <random>

#include <nlohmann/json.hpp>

namespace {

using Assets::Plugins::EntityToPlayerPrefs::EntityDescription;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper;

template <class T>
std::vector<std::shared_ptr<T>> CopyItems(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& item : items) out.push_back(item ? std::make_shared<T>(*item) : nullptr);
    return out;
}

template <class T>
PlayerSkinItemData* Find(const std::vector<std::shared_ptr<T>>& items, const std::string& id, const char* fallback) {
    for (const auto& item : items)
        if (item && item->id == id) return item.get();
    for (const auto& item : items)
        if (item && item->id == fallback) return item.get();
    return nullptr;
}

// A fresh list of the drawable items, shuffled (Fisher-Yates from the end), first element.
template <class T>
PlayerSkinItemData* PickNotOwned(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<PlayerSkinItemData*> pool;
    for (const auto& item : items)
        if (item && item->unlockMethod == PlayerSkinItemData::UnlockMethod::Normal && !item->IsUnlock())
            pool.push_back(item.get());
    if (pool.empty()) return nullptr;
    static std::mt19937 random{std::random_device{}()};
    for (std::size_t i = pool.size() - 1; i > 0; --i) {
        std::uniform_int_distribution<std::size_t> pick(0, i);
        std::swap(pool[i], pool[pick(random)]);
    }
    return pool.front();
}

template <class T>
void ReadItems(const nlohmann::json& fields, const char* name, std::vector<std::shared_ptr<T>>& into) {
    auto it = fields.find(name);
    if (it == fields.end()) return;
    if (!it->is_array()) throw engine::AssetError(std::string("PlayerSkinData: \"") + name + "\" is not a list");
    into.clear();
    for (const auto& entry : *it) {
        auto item = std::make_shared<T>();
        item->FromJson(entry);
        for (const auto& known : into)
            if (known->id == item->id)
                throw engine::AssetError(std::string("PlayerSkinData: ") + name + " lists " + item->id + " twice");
        into.push_back(std::move(item));
    }
}

}  // namespace

EntityDescription<PlayerSkinData::PlayerStatus> PlayerSkinData::PlayerStatus::DescribeEntity() {
    return EntityDescription<PlayerStatus>("PlayerStatus")
        .Field("head", &PlayerStatus::head)
        .Field("body", &PlayerStatus::body)
        .Field("board", &PlayerStatus::board);
}

PlayerSkinData::PlayerSkinData(const PlayerSkinData& other)
    : CloneableAsset(other),
      headDatas(CopyItems(other.headDatas)),
      bodyPaintDatas(CopyItems(other.bodyPaintDatas)),
      boardPaintDatas(CopyItems(other.boardPaintDatas)) {}

void PlayerSkinData::Init() {
    for (auto& item : headDatas) item->Init();
    for (auto& item : bodyPaintDatas) item->Init();
    for (auto& item : boardPaintDatas) item->Init();
    playerStatus = PlayerStatus{};
    PlayerPrefsMapper::Load(playerStatus);
}

PlayerSkinItemData* PlayerSkinData::GetHeadData(const std::string& id) const { return Find(headDatas, id, DefaultHeadId); }

PlayerSkinItemData* PlayerSkinData::GetBoardPaintData(const std::string& id) const {
    return Find(boardPaintDatas, id, DefaultBoardId);
}

void PlayerSkinData::SetHead(const std::string& id) {
    OnHeadChange.Invoke(id);
    if (auto* item = GetHeadData(id); item && item->IsUnlock()) {
        playerStatus.head = id;
        PlayerPrefsMapper::Save(playerStatus);
    }
}

void PlayerSkinData::SetBoard(const std::string& id) {
    OnBoardChange.Invoke(id);
    if (auto* item = GetBoardPaintData(id); item && item->IsUnlock()) {
        playerStatus.board = id;
        PlayerPrefsMapper::Save(playerStatus);
    }
}

PlayerSkinItemData* PlayerSkinData::GetFirstGachaHead_First() const { return PickNotOwned(headDatas); }
PlayerSkinItemData* PlayerSkinData::GetFirstGachaBoard_First() const { return PickNotOwned(boardPaintDatas); }

void PlayerSkinData::FromJson(const nlohmann::json& fields) {
    ReadItems(fields, "headDatas", headDatas);
    ReadItems(fields, "bodyPaintDatas", bodyPaintDatas);
    ReadItems(fields, "boardPaintDatas", boardPaintDatas);
}
