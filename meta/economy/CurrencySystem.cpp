/*
 * Keeps the configured currencies in a list and finds them through a map of pointers into that
 * list. FromJson fills the list, Init then loads the stored balances and builds the map, and until
 * that has run each lookup misses. Adding and consuming are left to the Currency itself, with the
 * system-wide event raised beside its own.
 */
#include "meta/economy/CurrencySystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

// The map and the init flag are not copied: the pointers would lead into the other object's list,
// so the copy needs its own Init.
CurrencySystem::CurrencySystem(const CurrencySystem& other) : CloneableAsset(other), datas(other.datas) {}

void CurrencySystem::Init() {
    if (init) return;
    for (auto& c : datas) c.Load();
    runtimeCurrency.clear();
    // The pointers hold only while datas is not resized; growing it later could move the
    // currencies.
    for (auto& c : datas) runtimeCurrency[c.type] = &c;
    init = true;
}

Currency* CurrencySystem::GetCurrency(Currency::Type type) {
    auto it = runtimeCurrency.find(type);
    if (it == runtimeCurrency.end()) {
        engine::Log::Error(std::string("Target Currency not found : ") + ToString(type));
        return nullptr;
    }
    return it->second;
}

void CurrencySystem::AddCurrency(Currency::Type type, int amount, const std::string& /*source*/) {
    Currency* c = GetCurrency(type);
    if (!c) return;
    c->Add(amount);
    // Raised after the add, so a listener reads the new balance.
    OnCurrencyChange.Invoke();
}

void CurrencySystem::AddCurrency(const CurrencyUsageData& data, const std::string& source) {
    AddCurrency(data.type, data.amount, source);
}

bool CurrencySystem::ConsumeCurrency(Currency::Type type, int amount, const std::string& /*purpose*/) {
    Currency* c = GetCurrency(type);
    if (!c) return false;
    OnCurrencyChange.Invoke();
    return c->Consume(amount);
}

void CurrencySystem::BatchAddCurrency(const std::vector<CurrencyUsageData>& list, const std::string& source) {
    for (const auto& d : list) AddCurrency(d, source);
}

void CurrencySystem::BatchConsumeCurrency(const std::vector<CurrencyUsageData>& list, const std::string& purpose) {
    for (const auto& d : list) ConsumeCurrency(d.type, d.amount, purpose);
}

bool CurrencySystem::VerifyCurrencyEnough(Currency::Type type, int amount) const {
    // Searches the map itself instead of calling GetCurrency, so asking about a kind that is not
    // configured is answered with false and logs no error.
    auto it = runtimeCurrency.find(type);
    return it != runtimeCurrency.end() && it->second->amount() >= amount;
}

bool CurrencySystem::VerifyCurrencyEnough(const CurrencyUsageData& required) const {
    return VerifyCurrencyEnough(required.type, required.amount);
}

bool CurrencySystem::VerifyCurrencyEnough(const std::vector<CurrencyUsageData>* required) const {
    if (!required) return false;
    for (const auto& d : *required)
        if (!VerifyCurrencyEnough(d)) return false;
    return true;
}

void CurrencySystem::FromJson(const nlohmann::json& fields) {
    auto it = fields.find("datas");
    if (it == fields.end()) return;
    if (!it->is_array()) throw engine::AssetError("CurrencySystem: \"datas\" is not a list");
    // Clearing ends the life of the currencies the map points to, so this belongs before Init.
    datas.clear();
    for (const auto& entry : *it) {
        Currency c;
        c.FromJson(entry);
        // Compared after parsing, so 1 and "Coin" count as the same kind.
        for (const auto& known : datas)
            if (known.type == c.type)
                throw engine::AssetError(std::string("CurrencySystem: currency ") + ToString(c.type) +
                                         " is listed twice");
        datas.push_back(std::move(c));
    }
}
