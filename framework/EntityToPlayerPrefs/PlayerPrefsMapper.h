#pragma once
// The stored-state mapper: saves objects ("entities") member by member under keys
// "__entity.<entity name>.<id>.<member>" through PlayerPrefsProvider, and loads them back.
//
// Each entity class describes itself next to its members:
//
//     struct Wallet : EntityLifeToken {
//         std::string owner;
//         int coins = 0;
//         static EntityDescription<Wallet> DescribeEntity() {
//             return EntityDescription<Wallet>("Wallet")   // the entity name; default: the class's simple name
//                 .Id("owner", &Wallet::owner)             // no id member: the id is "__single"
//                 .Field("coins", &Wallet::coins);
//         }
//     };
//
// Fields come first, then properties, each in the order listed. An entity that Load records for
// ForceReloadAllEntity must tell when it is gone: it has LifeToken() (engine::Object, EntityLifeToken) or is
// loaded through a shared_ptr.
#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/EntityToPlayerPrefs/PlayerPrefsFieldHandler.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

namespace Assets::Plugins::EntityToPlayerPrefs {

// An entity's id members are missing or more than one.
class EntityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives a plain class the life token the mapper needs to forget an entity once it is destroyed. A copy is a
// new object with its own token.
class EntityLifeToken {
public:
    EntityLifeToken() = default;
    EntityLifeToken(const EntityLifeToken&) {}
    EntityLifeToken& operator=(const EntityLifeToken&) { return *this; }
    std::weak_ptr<void> LifeToken() const { return alive_; }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// One described member: a field (member pointer or static) or a property (getter and setter).
template <class T>
class DataMemberInfo {
public:
    const std::string& GetName() const { return name_; }
    const FieldType& GetMemberInfoType() const { return type_; }
    FieldValue GetValue(const T& entity) const { return get_(entity); }
    void SetValue(T& entity, FieldValue value) const { set_(entity, std::move(value)); }
    bool IsProperty() const { return property_; }
    // Whether `member` is the field this describes.
    template <class M>
    bool Is(M T::*member) const {
        return fieldType_ && *fieldType_ == typeid(M T::*) && matches_(&member);
    }

private:
    template <class>
    friend class EntityDescription;

    std::string name_;
    FieldType type_;
    bool property_ = false;
    std::function<FieldValue(const T&)> get_;
    std::function<void(T&, FieldValue&&)> set_;
    const std::type_info* fieldType_ = nullptr;
    std::function<bool(const void*)> matches_;
};

template <class T>
class EntityDescription {
public:
    EntityDescription() = default;
    explicit EntityDescription(std::string entityName) : name_(std::move(entityName)) {}

    // A stored field; members of a base class C of T are described here too.
    template <class M, class C>
    EntityDescription& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the entity or one of its bases");
        fields_.push_back(MakeField<M>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }
    // A stored static field of the class.
    template <class M>
    EntityDescription& StaticField(std::string name, M* member) {
        DataMemberInfo<T> info;
        info.name_ = std::move(name);
        info.type_ = FieldTypeOf<M>();
        info.get_ = [member](const T&) { return ToFieldValue(*member); };
        info.set_ = [member](T&, FieldValue&& v) { FromFieldValue(std::move(v), *member); };
        fields_.push_back(std::move(info));
        return *this;
    }
    // A stored property.
    template <class M>
    EntityDescription& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
        DataMemberInfo<T> info;
        info.name_ = std::move(name);
        info.type_ = FieldTypeOf<M>();
        info.property_ = true;
        info.get_ = [get](const T& e) { return ToFieldValue(get(e)); };
        info.set_ = [set](T& e, FieldValue&& v) {
            M value{};
            FromFieldValue(std::move(v), value);
            set(e, std::move(value));
        };
        properties_.push_back(std::move(info));
        return *this;
    }
    // The member that holds the entity's id (text). More than one makes every id operation fail.
    template <class C>
    EntityDescription& Id(std::string name, std::string C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the entity or one of its bases");
        ids_.push_back(MakeField<std::string>(std::move(name), static_cast<std::string T::*>(member)));
        return *this;
    }

    const std::string& EntityName() const { return name_; }
    // Fields, then properties.
    std::vector<DataMemberInfo<T>> StoredMembers() const {
        std::vector<DataMemberInfo<T>> all = fields_;
        all.insert(all.end(), properties_.begin(), properties_.end());
        return all;
    }
    const std::vector<DataMemberInfo<T>>& IdMembers() const { return ids_; }

private:
    template <class M>
    static DataMemberInfo<T> MakeField(std::string name, M T::*member) {
        DataMemberInfo<T> info;
        info.name_ = std::move(name);
        info.type_ = FieldTypeOf<M>();
        info.get_ = [member](const T& e) { return ToFieldValue(e.*member); };
        info.set_ = [member](T& e, FieldValue&& v) { FromFieldValue(std::move(v), e.*member); };
        info.fieldType_ = &typeid(M T::*);
        info.matches_ = [member](const void* other) { return *static_cast<M T::* const*>(other) == member; };
        return info;
    }

    std::string name_;
    std::vector<DataMemberInfo<T>> fields_;
    std::vector<DataMemberInfo<T>> properties_;
    std::vector<DataMemberInfo<T>> ids_;
};

// A class that describes itself for the mapper.
template <class T>
concept MappedEntity = requires {
    { T::DescribeEntity() } -> std::same_as<EntityDescription<T>>;
};

// Per class, built on first use from T::DescribeEntity() and kept for the run.
class PlayerPrefsCache {
public:
    template <class T>
    struct Entry {
        std::string entityName;
        std::string fullName;
        std::vector<DataMemberInfo<T>> members;  // DataMemberInfosFieldCache
        std::vector<DataMemberInfo<T>> ids;      // DataMemberInfosEntityIdCache
    };

    template <class T>
    static const Entry<T>& Of() {
        static const Entry<T> entry = [] {
            const EntityDescription<T> description = T::DescribeEntity();
            Entry<T> e;
            e.fullName = TypeFullName(typeid(T));
            e.entityName = description.EntityName().empty() ? TypeSimpleName(typeid(T)) : description.EntityName();
            e.members = description.StoredMembers();
            e.ids = description.IdMembers();
            return e;
        }();
        return entry;
    }
};

class PlayerPrefsMapper {
public:
    static constexpr const char* EntityKeyPrefix = "__entity";
    static constexpr const char* SingleEntityId = "__single";

    // Writes every stored member, then saves the store. Fails (EntityError, NotSupportedFieldTypeError) at the
    // failing member, keeping what was written before it and saving nothing.
    template <MappedEntity T>
    static void Save(const T& entity) {
        const auto& info = PlayerPrefsCache::Of<T>();
        const std::string id = GetEntityId(entity);
        for (const auto& member : info.members) {
            const std::string key = FieldKey(info.entityName, id, member.GetName());
            PlayerPrefsFieldFactory::Get(member.GetMemberInfoType()).SetValue(key, member.GetValue(entity));
        }
        PlayerPrefsProvider::Save();
    }

    // Reads every stored member whose key exists; members without a key keep their values. A stored text
    // that doesn't parse fails the load (FieldFormatError) with the members before it already set.
    template <MappedEntity T>
    static void Load(T& entity) {
        Load(entity, GetEntityId(entity));
    }
    template <MappedEntity T>
    static void Load(T& entity, const std::string& id) {
        static_assert(HasLifeToken<T>, "an entity loaded by reference needs LifeToken(); or load a shared_ptr");
        LoadMembers(entity, id);
        T* p = &entity;
        std::weak_ptr<void> token = entity.LifeToken();
        Record(p, typeid(T), token, [p, token] {
            if (!token.expired()) LoadMembers(*p, GetEntityId(*p));
        });
    }
    template <class T>
    static void Load(const std::shared_ptr<T>& entity) {
        Load(entity, GetEntityId(*entity));
    }
    template <class T>
    static void Load(const std::shared_ptr<T>& entity, const std::string& id) {
        LoadMembers(*entity, id);
        std::weak_ptr<T> weak = entity;
        Record(entity.get(), typeid(T), weak, [weak] {
            if (auto e = weak.lock()) LoadMembers(*e, GetEntityId(*e));
        });
    }
    template <MappedEntity T>
    static void Load(std::span<T> entities) {
        for (T& entity : entities) Load(entity);
    }
    template <class T>
    static void Load(const std::vector<std::shared_ptr<T>>& entities) {
        for (const auto& entity : entities) Load(entity);
    }
    // A new T, loaded.
    template <class T>
    static std::shared_ptr<T> Load() {
        auto entity = std::make_shared<T>();
        Load(entity);
        return entity;
    }
    // A new T loaded under `id`, which then becomes its id.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& id) {
        auto entity = std::make_shared<T>();
        Load(entity, id);
        SetEntityId(*entity, id);
        return entity;
    }

    // Loads again every recorded entity that still exists, in the order of first load.
    static void ForceReloadAllEntity();
    // Recorded entities that still exist.
    static std::size_t LoadedEntityCount();

    template <MappedEntity T>
    static void Delete(const T& entity) {
        DeleteKeys(GetEntityKeys(entity));
    }
    template <class T>
    static void Delete(const std::string& id) {
        DeleteKeys(GetEntityKeys<T>(id));
    }
    template <class T>
    static void DeleteSingle() {
        Delete<T>(std::string(SingleEntityId));
    }
    // Deletes the key of one member, then saves the store.
    template <class T, class M, class C>
    static void Delete(const T& entity, M C::*member) {
        PlayerPrefsProvider::DeleteKey(GetFieldKey(entity, member));
        PlayerPrefsProvider::Save();
    }
    template <class T, class M, class C>
    static bool HasKey(const T& entity, M C::*member) {
        return PlayerPrefsProvider::HasKey(GetFieldKey(entity, member));
    }
    // True as soon as one stored member of T has a key under the id.
    template <class T>
    static bool Exists(const std::string& id) {
        const auto& info = PlayerPrefsCache::Of<T>();
        for (const auto& member : info.members) {
            if (PlayerPrefsProvider::HasKey(FieldKey(info.entityName, id, member.GetName()))) return true;
        }
        return false;
    }
    template <class T>
    static bool ExistsSingle() {
        return Exists<T>(std::string(SingleEntityId));
    }

    template <class T>
    static std::string GetFieldKey(const std::string& id, const std::string& memberName) {
        return FieldKey(PlayerPrefsCache::Of<T>().entityName, id, memberName);
    }
    // The key of a described member (stored or id) of the entity.
    template <class T, class M, class C>
    static std::string GetFieldKey(const T& entity, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const auto& info = PlayerPrefsCache::Of<T>();
        const auto selected = static_cast<M T::*>(member);
        for (const auto* list : {&info.members, &info.ids}) {
            for (const auto& m : *list) {
                if (m.Is(selected)) return FieldKey(info.entityName, GetEntityId(entity), m.GetName());
            }
        }
        throw std::invalid_argument("Entity " + info.fullName + " does not describe the selected member");
    }
    template <MappedEntity T>
    static std::vector<std::string> GetEntityKeys(const T& entity) {
        return GetEntityKeys<T>(GetEntityId(entity));
    }
    template <class T>
    static std::vector<std::string> GetEntityKeys(const std::string& id) {
        const auto& info = PlayerPrefsCache::Of<T>();
        std::vector<std::string> keys;
        keys.reserve(info.members.size());
        for (const auto& member : info.members) keys.push_back(FieldKey(info.entityName, id, member.GetName()));
        return keys;
    }

    template <MappedEntity T>
    static std::string GetEntityId(const T& entity) {
        const auto& info = PlayerPrefsCache::Of<T>();
        if (info.ids.empty()) return SingleEntityId;
        if (info.ids.size() > 1) throw EntityError("Entity " + info.fullName + " contains more than one EntityId attribute.");
        return std::get<std::string>(info.ids.front().GetValue(entity));
    }
    template <MappedEntity T>
    static void SetEntityId(T& entity, const std::string& id) {
        const auto& info = PlayerPrefsCache::Of<T>();
        if (info.ids.empty()) throw EntityError("Entity " + info.fullName + " doesn't contain EntityId attribute.");
        if (info.ids.size() > 1) throw EntityError("Entity " + info.fullName + " contains more than one EntityId attribute.");
        info.ids.front().SetValue(entity, id);
    }

    // Tests only: forgets the recorded entities.
    static void ResetForTesting();

private:
    template <class T>
    static constexpr bool HasLifeToken = requires(const T& t) {
        { t.LifeToken() } -> std::convertible_to<std::weak_ptr<void>>;
    };

    static std::string FieldKey(const std::string& entityName, const std::string& id, const std::string& member) {
        std::string key;
        key.reserve(16 + entityName.size() + id.size() + member.size());
        key += EntityKeyPrefix;
        key += '.';
        key += entityName;
        key += '.';
        key += id;
        key += '.';
        key += member;
        return key;
    }

    template <class T>
    static void LoadMembers(T& entity, const std::string& id) {
        const auto& info = PlayerPrefsCache::Of<T>();
        for (const auto& member : info.members) {
            const std::string key = FieldKey(info.entityName, id, member.GetName());
            if (!PlayerPrefsProvider::HasKey(key)) continue;
            member.SetValue(entity, PlayerPrefsFieldFactory::Get(member.GetMemberInfoType()).GetValue(key));
        }
    }

    static void DeleteKeys(const std::vector<std::string>& keys);
    static void Record(const void* address, std::type_index type, std::weak_ptr<void> life,
                       std::function<void()> reload);
};

}  // namespace Assets::Plugins::EntityToPlayerPrefs
