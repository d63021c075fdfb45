#pragma once
// Data assets: configured objects read from JSON files under the assets folder. The stored asset is never
// changed at run time; code that changes one works on its Clone().
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

// A bad asset file: the text names the file and the fault.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataAsset : public Object {
public:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    ~DataAsset() override = default;

    // A run-time copy with its own identity.
    virtual std::unique_ptr<DataAsset> Clone() const = 0;
    // Field values from the asset file; fields not present keep their defaults.
    virtual void FromJson(const nlohmann::json& /*fields*/) {}
};

template <class Derived, class Base = DataAsset>
class CloneableAsset : public Base {
public:
    using Base::Base;
    std::unique_ptr<DataAsset> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Reads asset files: {"type": "<registered type>", "name": "...", "fields": {...}}.
class AssetDatabase {
public:
    using Maker = std::function<std::unique_ptr<DataAsset>()>;
    static void RegisterType(const std::string& typeName, Maker maker);
    template <class T>
    static void RegisterType(const std::string& typeName) {
        RegisterType(typeName, [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); });
    }

    // Reads a JSON file; throws AssetError naming the file on a missing file or bad JSON.
    static nlohmann::json ReadJson(const std::string& path);
    // Makes the asset the file names by type; throws AssetError.
    static std::unique_ptr<DataAsset> Load(const std::string& path);
    template <class T>
    static std::unique_ptr<T> Load(const std::string& path) {
        auto a = Load(path);
        if (auto* t = dynamic_cast<T*>(a.get())) {
            a.release();
            return std::unique_ptr<T>(t);
        }
        throw AssetError(path + ": the asset is not of the expected type");
    }
    // An asset of the built-in resources (assets/resources/<name>.json), or null when there is none.
    template <class T>
    static std::unique_ptr<T> LoadResource(const std::string& name) {
        std::string path = ResourcePath(name);
        if (path.empty()) return nullptr;
        return Load<T>(path);
    }

private:
    static std::string ResourcePath(const std::string& name);
};

}  // namespace engine
