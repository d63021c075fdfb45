#pragma once
// The long-lived services of the application and the marks that the start-up reads.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"

namespace ZelkorGames::GameSystem {

class IApplicationLifeCycle {
public:
    virtual ~IApplicationLifeCycle() = default;
    virtual void Init() = 0;
    virtual void OnEnterLobby() {}
    virtual void OnApplicationUpdate() {}
    virtual void OnGamePlayUpdate() {}
    virtual void OnUnPauseGamePlayUpdate() {}
};

// A life cycle that lives on a scene object.
class SceneLifeCycle : public engine::Component, public IApplicationLifeCycle {
public:
    void Init() override = 0;
    void OnApplicationUpdate() override {}
    void OnEnterLobby() override {}
    void OnGamePlayUpdate() override {}
    void OnUnPauseGamePlayUpdate() override {}
};

// A life cycle configured as a data asset; the application runs a copy of it.
class DataAssetLifeCycle : public engine::DataAsset, public IApplicationLifeCycle {
public:
    void Init() override = 0;
    void OnApplicationUpdate() override {}
    void OnEnterLobby() override {}
    void OnGamePlayUpdate() override {}
    void OnUnPauseGamePlayUpdate() override {}
};

// The one table of resolve targets: plain service classes that the start-up creates, with their order.
// Classes are listed here by the application's boot code (C++ has no class enumeration).
class ResolveTargetTable {
public:
    struct Entry {
        std::type_index type;
        int order;
        std::function<std::unique_ptr<engine::Object>()> make;
    };

    template <class T>
    static void Register(int order = 0) {
        Remove(typeid(T));
        Entries().push_back({typeid(T), order, [] { return std::unique_ptr<engine::Object>(std::make_unique<T>()); }});
    }
    static void Remove(std::type_index type) {
        std::erase_if(Entries(), [type](const Entry& e) { return e.type == type; });
    }
    static void Clear() { Entries().clear(); }
    // In `order`, ascending; equal orders keep the order of listing.
    static std::vector<Entry> Sorted() {
        auto out = Entries();
        std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        return out;
    }

private:
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace ZelkorGames::GameSystem
