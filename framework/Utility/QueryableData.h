#pragma once
// Data assets that can be looked up by an id: single entries, groups of entries, and queries over any sequence
// of them.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"

class IQueryableData {
public:
    virtual ~IQueryableData() = default;
    virtual std::string GetID() const = 0;
};

class QueryableData : public engine::DataAsset, public IQueryableData {};

// A titled group of entries; its id is its title.
class QueryableGroup : public engine::CloneableAsset<QueryableGroup, QueryableData> {
public:
    QueryableGroup() = default;
    // The copy has copies of the entries.
    QueryableGroup(const QueryableGroup& other);

    std::string title;
    std::string description;
    std::vector<std::unique_ptr<QueryableData>> data;

    std::string GetID() const override { return title; }
    auto begin() const { return data.begin(); }
    auto end() const { return data.end(); }
    // The single entry with that id (see QueryableDataExtensions::QueryByID).
    QueryableData* operator[](std::string_view id) const { return QueryByID(id); }
    QueryableData* QueryByID(std::string_view id) const;

    // {"title": "...", "description": "...", "data": ["<resource name>" or null, ...]}: entries are data assets
    // of the built-in resources. Throws engine::AssetError for a name that names none.
    void FromJson(const nlohmann::json& fields) override;
};

// Queries over any sequence of pointers (raw, owning or shared) to IQueryableData. Ids are compared exactly.
// An entry found that is not a T throws std::bad_cast.
class QueryableDataExtensions {
public:
    // The element at `index` as a T; none stays none. std::out_of_range outside the sequence.
    template <class T, class Range>
    static T* GetDataAt(const Range& target, int index) {
        int i = 0;
        if (index >= 0)
            for (const auto& element : target)
                if (i++ == index) return As<T>(Raw(element));
        throw std::out_of_range("No element at index " + std::to_string(index));
    }

    // The single element with that id; none (with a logged error) when none or several have it.
    template <class T, class Range>
    static T* QueryByID(const Range& target, std::string_view id) {
        const IQueryableData* found = nullptr;
        int matches = 0;
        for (const auto& element : target)
            if (const IQueryableData* e = Raw(element); e && e->GetID() == id) {
                found = e;
                ++matches;
            }
        if (matches != 1) {
            engine::Log::Error("Query result is null. Maybe the id is duplicate, or the result is null.");
            return nullptr;
        }
        return As<T>(found);
    }

    // The first element with that id; false (and none) when none has it.
    template <class T, class Range>
    static bool TryQueryByID(const Range& target, std::string_view id, T*& result) {
        result = nullptr;
        for (const auto& element : target)
            if (const IQueryableData* e = Raw(element); e && e->GetID() == id) {
                result = As<T>(e);
                return true;
            }
        return false;
    }

private:
    template <class P>
    static const IQueryableData* Raw(const P& element) {
        if constexpr (std::is_pointer_v<P>) return element;
        else return element.get();
    }
    template <class T>
    static T* As(const IQueryableData* e) {
        if (!e) return nullptr;
        // The entries are the caller's to change; the sequence only hands them out.
        auto* t = dynamic_cast<T*>(const_cast<IQueryableData*>(e));
        if (!t) throw std::bad_cast();
        return t;
    }
};

// Registers QueryableGroup with the asset database. Safe to call any number of times.
void RegisterQueryableDataTypes();
