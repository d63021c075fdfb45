#pragma once
// One kind of the player's money with its amount. The game uses only the coin, shown as soda.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"

class Currency : public Assets::Plugins::EntityToPlayerPrefs::EntityLifeToken {
public:
    enum class Type : int {
        Coin = 1,
        Key = 2,
        Skill_Giant = 1001,
        Skill_Acc = 1002,
        Skill_Bomb = 1003,
        Skill_TimeBomb = 1004,
        Skill_Shoot = 1005,
    };

    Currency() = default;
    explicit Currency(Type kind, int startAmount = 0) : type(kind), m_Amount(startAmount) {}
    // Copies the configured values; the copy has listeners of its own.
    Currency(const Currency& other);
    Currency& operator=(const Currency& other);

    // The signed change: positive when added, negative when consumed.
    engine::Event<int> OnCurrencyChange;
    Type type = Type::Coin;
    std::string Icon;     // picture asset of the small icon
    std::string BigIcon;  // picture asset of the large icon (lucky-draw coin prizes)
    int textMeshProSpriteIndex = 0;
    int m_Amount = 0;

    // "C_" and the kind's name.
    std::string id() const;
    // The translation of "Currency/" and the kind's name.
    std::string displayName() const;
    // Raw access: neither stores nor raises an event.
    int amount() const { return m_Amount; }
    void setAmount(int value) { m_Amount = value; }

    // Refuses a negative amount (logged); otherwise adds, stores and raises OnCurrencyChange(+amount).
    void Add(int amount);
    // Refuses an amount above the balance, or a negative one (logged); otherwise subtracts, stores, raises
    // OnCurrencyChange(-amount) and returns true.
    bool Consume(int amount);

    // The stored amount, through the stored-state mapper: Load leaves it unchanged when nothing is stored.
    // Currency has no id member, so every kind reads and writes the same "__single" key.
    void Load();
    void Save() const;
    static constexpr const char* kStoredAmountKey = "__entity.Currency.__single.amount";
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<Currency> DescribeEntity();

    // Configured values from a data-asset entry: "type" (name or number), "Icon", "BigIcon",
    // "textMeshProSpriteIndex", "m_Amount".
    void FromJson(const nlohmann::json& fields);
};

const char* ToString(Currency::Type type);

// A kind and an amount, to pass prices and rewards around.
struct CurrencyUsageData {
    Currency::Type type = Currency::Type::Coin;
    int amount = 0;
};

// The same kind with the amount scaled and cut down to the next lower whole number.
CurrencyUsageData operator*(const CurrencyUsageData& data, float factor);
