/*
 * Resolves names and C++ types to their reflection records and finds members along the chain of
 * base types. The registry owns each TypeInfo in types_, and its two maps only point there. Member
 * lookups start at the given type and climb through base_, converting the object pointer with
 * toBase_ at each step. Nothing here locks, so registration must not overlap with lookups on other
 * threads.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cctype>

namespace engine::reflect {

std::shared_ptr<void> ImmortalToken() {
    // The static keeps one owner until the program exits, so weak references to the token do not
    // expire before then.
    static const std::shared_ptr<int> token = std::make_shared<int>(0);
    return token;
}

std::string EnumInfo::NameOf(std::int64_t value) const {
    // The first member with the value wins. Combined flags are not split: with members 1 and 2,
    // the value 3 gives an empty name.
    for (const auto& [name, v] : members)
        if (v == value) return name;
    return {};
}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : members)
        if (n == name) return v;
    return std::nullopt;
}

std::string_view TypeInfo::shortName() const {
    std::string_view n = fullName_;
    // "a::b::C" gives "C". The result is a view into fullName_ and must not outlive this TypeInfo.
    auto pos = n.rfind("::");
    return pos == std::string_view::npos ? n : n.substr(pos + 2);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Comparing addresses is enough because Entry keeps one TypeInfo per C++ type.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

void* TypeInfo::UpCast(void* ptr, const TypeInfo& target) const {
    const TypeInfo* t = this;
    while (ptr && t) {
        if (t == &target) return ptr;
        // The chain ended before target was found.
        if (!t->base_ || !t->toBase_) return nullptr;
        ptr = t->toBase_(ptr);
        t = t->base_;
    }
    return nullptr;
}

namespace {
// A type's own items are tested before its base's, so a derived member hides a base member of the
// same name. pick must return a reference, because the result points into that vector.
template <class Item, class Pick, class Match>
std::pair<const Item*, void*> Walk(const TypeInfo* t, void* ptr, Pick pick, Match match,
                                   const std::function<void*(const TypeInfo*, void*)>& up) {
    while (t) {
        for (const Item& item : pick(*t))
            if (match(item)) return {&item, ptr};
        // Must run before t moves on, as the conversion belongs to the current type. A null ptr
        // stays null and the search continues, so static members can be found without an object.
        void* next = up(t, ptr);
        t = t->base();
        ptr = next;
    }
    return {nullptr, nullptr};
}
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, hence the casts to unsigned char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

std::pair<const MemberInfo*, void*> TypeInfo::FindField(void* ptr, std::string_view name) const {
    auto up = [](const TypeInfo* t, void* p) { return t->toBase_ ? t->toBase_(p) : nullptr; };
    return Walk<MemberInfo>(
        this, ptr, [](const TypeInfo& t) -> const std::vector<MemberInfo>& { return t.members_; },
        [&](const MemberInfo& m) { return m.kind == MemberInfo::Kind::Field && m.name == name; }, up);
}

std::pair<const MemberInfo*, void*> TypeInfo::FindProperty(void* ptr, std::string_view name) const {
    auto up = [](const TypeInfo* t, void* p) { return t->toBase_ ? t->toBase_(p) : nullptr; };
    return Walk<MemberInfo>(
        this, ptr, [](const TypeInfo& t) -> const std::vector<MemberInfo>& { return t.members_; },
        [&](const MemberInfo& m) { return m.kind == MemberInfo::Kind::Property && m.name == name; }, up);
}

std::pair<const EventInfo*, void*> TypeInfo::FindEvent(void* ptr, std::string_view name) const {
    auto up = [](const TypeInfo* t, void* p) { return t->toBase_ ? t->toBase_(p) : nullptr; };
    return Walk<EventInfo>(
        this, ptr, [](const TypeInfo& t) -> const std::vector<EventInfo>& { return t.events_; },
        [&](const EventInfo& e) { return e.name == name; }, up);
}

// Parameters are not compared, so of several overloads the one registered first is found.
std::pair<const MethodInfo*, void*> TypeInfo::FindMethod(void* ptr, std::string_view name) const {
    auto up = [](const TypeInfo* t, void* p) { return t->toBase_ ? t->toBase_(p) : nullptr; };
    return Walk<MethodInfo>(
        this, ptr, [](const TypeInfo& t) -> const std::vector<MethodInfo>& { return t.methods_; },
        [&](const MethodInfo& m) { return EqualsNoCase(m.name, name); }, up);
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Entry(std::string fullName, const std::type_info& type) {
    std::type_index index(type);
    // A repeated registration gets the existing entry, and its new name is ignored.
    if (auto it = byIndex_.find(index); it != byIndex_.end()) return *it->second;
    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(fullName, index));
    // The object is on the heap, so this pointer stays valid when types_ grows.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    // If another type already has this name, the newer one replaces it here; the older is still
    // found by its index.
    byName_[std::move(fullName)] = raw;
    byIndex_[index] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(std::string(fullName));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : it->second;
}

}  // namespace engine::reflect
