#pragma once
// Owns every currency of the data asset, looks them up by kind, adds and consumes amounts, answers whether
// the player can afford something and tells the screens when an amount changed.
#include <map>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "framework/GameSystem/LifeCycles.h"
#include "meta/economy/Currency.h"

class CurrencySystem : public engine::CloneableAsset<CurrencySystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    std::vector<Currency> datas;
    std::map<Currency::Type, Currency*> runtimeCurrency;
    bool init = false;
    // Raised by AddCurrency and ConsumeCurrency (before the consume).
    engine::Event<> OnCurrencyChange;

    CurrencySystem() = default;
    // A run-time copy: the configured currencies, not yet loaded, with listeners of its own.
    CurrencySystem(const CurrencySystem& other);

    // Once: loads each currency's stored amount and builds the lookup.
    void Init() override;

    // Null, with the error "Target Currency not found : <kind>", when the kind is not configured.
    Currency* GetCurrency(Currency::Type type);

    void AddCurrency(Currency::Type type, int amount, const std::string& source);
    void AddCurrency(const CurrencyUsageData& data, const std::string& source);
    bool ConsumeCurrency(Currency::Type type, int amount, const std::string& purpose);
    // Each pair on its own, in order; a pair that cannot be paid is refused and the others go ahead.
    void BatchAddCurrency(const std::vector<CurrencyUsageData>& datas, const std::string& source);
    void BatchConsumeCurrency(const std::vector<CurrencyUsageData>& datas, const std::string& purpose);

    bool VerifyCurrencyEnough(Currency::Type type, int amount) const;
    bool VerifyCurrencyEnough(const CurrencyUsageData& required) const;
    // True when every pair is affordable (true for an empty list); false when no list is given.
    bool VerifyCurrencyEnough(const std::vector<CurrencyUsageData>* required) const;

    // {"datas": [ {Currency fields}, ... ]}
    void FromJson(const nlohmann::json& fields) override;
};
