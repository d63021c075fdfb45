/*
 * Holds the balance of one currency and keeps memory, storage and listeners in step. Add and
 * Consume check the amount, change the balance, store it and then raise the signed change.
 * FromJson supplies the configured values, among them a starting amount that stands until Load
 * finds a stored one.
 */
#include "meta/economy/Currency.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "platform/localization/Localization.h"

// These names are also the tail of id(), the translation key and the spelling FromJson accepts, so
// renaming one changes all three.
const char* ToString(Currency::Type type) {
    switch (type) {
        case Currency::Type::Coin: return "Coin";
        case Currency::Type::Key: return "Key";
        case Currency::Type::Skill_Giant: return "Skill_Giant";
        case Currency::Type::Skill_Acc: return "Skill_Acc";
        case Currency::Type::Skill_Bomb: return "Skill_Bomb";
        case Currency::Type::Skill_TimeBomb: return "Skill_TimeBomb";
        case Currency::Type::Skill_Shoot: return "Skill_Shoot";
    }
    return "";
}

Currency::Currency(const Currency& other)
    : EntityLifeToken(other),
      type(other.type),
      Icon(other.Icon),
      BigIcon(other.BigIcon),
      textMeshProSpriteIndex(other.textMeshProSpriteIndex),
      m_Amount(other.m_Amount) {}

// The life token and the event are left alone: listeners of the target stay connected and are not
// told of the new amount.
Currency& Currency::operator=(const Currency& other) {
    if (this != &other) {
        type = other.type;
        Icon = other.Icon;
        BigIcon = other.BigIcon;
        textMeshProSpriteIndex = other.textMeshProSpriteIndex;
        m_Amount = other.m_Amount;
    }
    return *this;
}

std::string Currency::id() const { return std::string("C_") + ToString(type); }

std::string Currency::displayName() const {
    return platform::Localization::GetTranslation(std::string("Currency/") + ToString(type));
}

void Currency::Add(int amount) {
    if (amount < 0) {
        engine::Log::Error(
            fmt::format("Trying to Add a value less then 0 on currency {} is no available", ToString(type)));
        return;
    }
    // Stored before the event, so a listener already finds the new balance in memory and in
    // storage. Zero passes too and raises a change of 0.
    m_Amount += amount;
    Save();
    OnCurrencyChange.Invoke(amount);
}

bool Currency::Consume(int amount) {
    // A negative consume would pay the player; refuse it like a negative add.
    if (amount < 0) {
        engine::Log::Error(
            fmt::format("Trying to Consume a value less then 0 on currency {} is no available", ToString(type)));
        return false;
    }
    // The whole balance may be spent: 25 out of 25 leaves 0.
    if (m_Amount < amount) {
        engine::Log::Error(fmt::format("Target currency {} is not enough for this consume, amount; {}",
                                       ToString(type), amount));
        return false;
    }
    m_Amount -= amount;
    Save();
    OnCurrencyChange.Invoke(-amount);
    return true;
}

// The mapper writes through setAmount, so loading a balance neither raises the event nor stores it
// again.
Assets::Plugins::EntityToPlayerPrefs::EntityDescription<Currency> Currency::DescribeEntity() {
    return Assets::Plugins::EntityToPlayerPrefs::EntityDescription<Currency>("Currency")
        .Property<int>(
            "amount", [](const Currency& c) { return c.amount(); }, [](Currency& c, int v) { c.setAmount(v); });
}

void Currency::Load() { Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::Load(*this); }

void Currency::Save() const { Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::Save(*this); }

void Currency::FromJson(const nlohmann::json& fields) {
    if (auto it = fields.find("type"); it != fields.end()) {
        bool known = false;
        for (Type t : {Type::Coin, Type::Key, Type::Skill_Giant, Type::Skill_Acc, Type::Skill_Bomb,
                       Type::Skill_TimeBomb, Type::Skill_Shoot}) {
            // The name and the number are equal in rank: "Coin" and 1 both select the coin.
            // Without a "type" the present kind stays.
            if ((it->is_string() && it->get<std::string>() == ToString(t)) ||
                (it->is_number_integer() && it->get<int>() == static_cast<int>(t))) {
                type = t;
                known = true;
            }
        }
        if (!known) throw engine::AssetError("Unknown currency type " + it->dump());
    }
    // A key that is absent keeps the field's present value.
    Icon = fields.value("Icon", Icon);
    BigIcon = fields.value("BigIcon", BigIcon);
    textMeshProSpriteIndex = fields.value("textMeshProSpriteIndex", textMeshProSpriteIndex);
    m_Amount = fields.value("m_Amount", m_Amount);
}

CurrencyUsageData operator*(const CurrencyUsageData& data, float factor) {
    // Floor, not a cast alone, which matters below zero: 15 * 1.5 gives 22, but -15 * 1.5 gives
    // -23.
    return {data.type, static_cast<int>(std::floor(static_cast<float>(data.amount) * factor))};
}
