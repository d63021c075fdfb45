/*
 * Builds object trees from JSON templates, copies them and caches them by name. Build walks the
 * JSON depth first, making each object, its components and its children, and sets members through
 * the type registry; references to other objects wait in a list until the tree is complete.
 * Instantiate copies a built tree and has references into the original turned into references into
 * the copy. TemplateLibrary keeps the built originals and can read and parse files ahead on worker
 * threads; objects are built by the thread that calls Get, and the two sides meet in ReadAhead,
 * under its mutex.
 */
#include "engine/ui/UITemplate.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIReflection.h"

namespace engine::ui {

using nlohmann::json;
using reflect::ObjectRef;
using reflect::TypeInfo;
using reflect::TypeRegistry;
using reflect::Value;
using reflect::ValueKind;

namespace {

// A reference met while building, set once all objects exist. target already points to the part of
// the component that declares the member, as set expects, and field is spelt out as text because
// the Where chain it came from is gone by then.
struct PendingRef {
    void* target;
    const reflect::MemberInfo* member;
    std::string path;
    std::string type;
    std::string field;
};

// Where in the file a value sits: a chain of segments on the stack, spelt out only for an error or a
// reference (".children[2].components[0].fields.color"; the root is empty).
struct Where {
    // Points to the caller's Where, often a temporary, and name may view a key of the JSON, so a
    // Where is for passing down the call, not for keeping.
    const Where* up = nullptr;
    std::string_view name;  // written as "." + name
    long index = -1;        // then "[index]" when set

    Where At(std::string_view n) const { return Where{this, n, -1}; }
    Where At(std::string_view n, std::size_t i) const { return Where{this, n, static_cast<long>(i)}; }
    void AppendTo(std::string& out) const {
        // Parents write first, so the text reads from the root down; the root itself writes
        // nothing.
        if (up) up->AppendTo(out);
        if (!up && name.empty()) return;
        out += '.';
        out += name;
        if (index >= 0) {
            out += '[';
            out += std::to_string(index);
            out += ']';
        }
    }
    std::string str() const {
        std::string out;
        AppendTo(out);
        return out;
    }
};

// The members of a type and its bases by name, as FindField and then FindProperty would find them: a field
// anywhere along the bases wins over a property, and the most derived of each kind first. Also its object
// references in the order a walk from the type down its bases meets them. Made again when the type's bases
// or members have changed since.
class MemberIndex {
public:
    const reflect::MemberInfo* Find(const TypeInfo& type, std::string_view name) {
        const Entry& e = Of(type);
        auto it = e.byName.find(name);
        return it == e.byName.end() ? nullptr : it->second;
    }
    const std::vector<const reflect::MemberInfo*>& ObjectMembers(const TypeInfo& type) { return Of(type).objects; }

private:
    struct Entry;
    const Entry& Of(const TypeInfo& type) {
        Entry& e = types_[&type];
        if (!e.Current(type)) e.Make(type);
        return e;
    }

    struct Entry {
        std::vector<std::pair<const TypeInfo*, std::size_t>> chain;  // each type with its member count
        std::unordered_map<std::string_view, const reflect::MemberInfo*> byName;
        std::vector<const reflect::MemberInfo*> objects;

        bool Current(const TypeInfo& type) const {
            std::size_t i = 0;
            // The cached walk still holds if the types met and their member counts are the same.
            // The loop also fails when a base was added, and the last check catches a chain that
            // got shorter.
            for (const TypeInfo* t = &type; t; t = t->base(), ++i)
                if (i >= chain.size() || chain[i].first != t || chain[i].second != t->members().size()) return false;
            return i == chain.size();
        }
        void Make(const TypeInfo& type) {
            chain.clear();
            byName.clear();
            objects.clear();
            for (const TypeInfo* t = &type; t; t = t->base()) chain.emplace_back(t, t->members().size());
            // emplace leaves a name that is already present alone, so the order of these loops is
            // what gives the precedence.
            for (auto kind : {reflect::MemberInfo::Kind::Field, reflect::MemberInfo::Kind::Property})
                for (const auto& [t, count] : chain)
                    for (const auto& m : t->members())
                        if (m.kind == kind) byName.emplace(m.name, &m);
            // Names are not merged here: a reference hidden by a derived member of the same name
            // must still be remapped in a copy.
            for (const auto& [t, count] : chain)
                for (const auto& m : t->members())
                    if (m.valueKind == ValueKind::Object && !m.isStatic) objects.push_back(&m);
        }
    };
    std::unordered_map<const TypeInfo*, Entry> types_;
};

MemberIndex& Members() {
    // Templates are built on the main thread; one index per thread keeps any other caller safe.
    thread_local MemberIndex index;
    return index;
}

class Builder {
public:
    // assets is kept by reference and must outlive the builder. The types must be registered
    // before this runs, since componentType_ and rectType_ are looked up once and dereferenced
    // later.
    Builder(World& world, std::string file, const UITemplate::AssetResolver& assets)
        : world_(world),
          file_(std::move(file)),
          assets_(assets),
          registry_(TypeRegistry::Global()),
          componentType_(registry_.Find<Component>()),
          rectType_(registry_.Find<RectTransform>()) {}

    [[noreturn]] void Fail(const Where& where, const std::string& what) const { Fail(where.str(), what); }
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw TemplateError(file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what);
    }

    // Makes one object and, by recursion, all below it. The parent is set before the rect values,
    // the object's own components are added before its children, and the first object made becomes
    // root_, from which reference paths start.
    GameObject* Node(const json& j, const Where& path, Transform* parent) {
        if (!j.is_object()) Fail(path, "expected an object");
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) Fail(path.At("name"), "expected a string");
            name = it->get<std::string>();
        }
        GameObject* go = world_.CreateTemplate(std::move(name));
        RectTransform* rt = EnsureRectTransform(*go);
        if (parent) rt->SetParent(parent, false);
        if (!root_) root_ = go;
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(path.At("active"), "expected true or false");
            go->SetActive(it->get<bool>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (!it->is_number_integer()) Fail(path.At("layer"), "expected a whole number");
            go->SetLayer(it->get<int>());
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Fail(path.At("tag"), "expected a string");
            go->SetTag(it->get<std::string>());
        }
        if (auto it = j.find("rect"); it != j.end()) Fields(*it, path.At("rect"), rt, *rectType_, registry_.Of(rt));
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(path.At("components"), "expected a list");
            for (std::size_t i = 0; i < it->size(); ++i) AddComponent(*go, (*it)[i], path.At("components", i));
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(path.At("children"), "expected a list");
            for (std::size_t i = 0; i < it->size(); ++i) Node((*it)[i], path.At("children", i), rt);
        }
        return go;
    }

    // Runs after the whole tree is made, so a reference may point to a later sibling or to an
    // ancestor. An empty path means the root. An empty type or engine::GameObject gives the
    // object; otherwise the first component that is of the wanted type or derived from it is
    // taken, so engine::ui::Graphic finds an Image.
    void ResolveRefs() {
        for (const auto& p : pending_) {
            Transform* t = p.path.empty() ? root_->transform() : root_->transform()->Find(p.path);
            if (!t) Fail(p.field, "no object at path \"" + p.path + "\" in the template");
            ObjectRef ref;
            if (p.type.empty() || p.type == "engine::GameObject") {
                ref = reflect::MakeObjectRef(t->gameObject());
            } else {
                const TypeInfo* want = registry_.Find(p.type);
                if (!want) Fail(p.field, "unknown type \"" + p.type + "\"");
                Component* found = nullptr;
                for (auto& c : t->gameObject()->components()) {
                    reflect::Instance inst = registry_.Of(c.get());
                    if (inst && inst.type->IsA(*want)) {
                        found = c.get();
                        break;
                    }
                }
                if (!found) Fail(p.field, "no " + p.type + " at path \"" + p.path + "\"");
                ref = reflect::MakeObjectRef(found);
            }
            if (!p.member->set(p.target, ref)) Fail(p.field, "the object does not fit the field");
        }
    }

private:
    void AddComponent(GameObject& go, const json& j, const Where& path) {
        auto typeField = j.is_object() ? j.find("type") : j.end();
        if (!j.is_object() || typeField == j.end() || !typeField->is_string()) Fail(path.At("type"), "expected a type name");
        const std::string& typeName = typeField->get_ref<const std::string&>();
        const TypeInfo* type = registry_.Find(typeName);
        if (!type || !type->CanCreate() || !type->IsA(*componentType_))
            Fail(path.At("type"), "unknown component type \"" + typeName + "\"");
        // raw points to the complete object while c is its Component part, which may lie at
        // another address. The instance needs raw for its member access, the owning pointer needs
        // c.
        void* raw = type->CreateRaw();
        Component* c = static_cast<Component*>(type->UpCast(raw, *componentType_));
        // Attached before its fields are set, so the object already owns the component if a field
        // throws.
        go.AttachComponent(std::unique_ptr<Component>(c));
        // The factory made exactly this type, so the instance needs no look-up of its dynamic type.
        if (auto it = j.find("fields"); it != j.end()) Fields(*it, path.At("fields"), c, *type, reflect::Instance{raw, type});
    }

    // Sets each key of the block on the instance, in sorted key order. A key that matches no
    // member is an error, except on a configurable type, where such keys are gathered into one
    // object and handed to Configure after the known members have been dealt with.
    void Fields(const json& j, const Where& path, Component* c, const TypeInfo& type, reflect::Instance inst) {
        if (!j.is_object()) Fail(path, "expected an object");
        std::optional<json> rest;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Where field = path.At(key);
            const reflect::MemberInfo* member = inst ? Members().Find(*inst.type, key) : nullptr;
            if (!member) {
                if (!type.configurable()) Fail(field, "no such field on " + type.fullName());
                if (!rest) rest.emplace(json::object());
                (*rest)[key] = it.value();
                continue;
            }
            // The accessors expect a pointer to the class that declares the member, which for an
            // inherited member is a base part of the instance.
            void* at = inst.type->UpCast(inst.ptr, *member->declaringType);
            // A JSON object in a reference member is a path into this template and must wait; a
            // string or null is settled at once by Convert.
            if (member->valueKind == ValueKind::Object && it->is_object()) {
                pending_.push_back({at, member, it->value("path", ""), it->value("type", ""), field.str()});
                continue;
            }
            if (!member->set(at, Convert(*it, *member, field)))
                Fail(field, std::string("cannot be set from this value (expected ") + reflect::KindName(member->valueKind) + ")");
        }
        if (rest) c->Configure(*rest);
    }

    // Between `min` and `max` (at most 4) numbers into `out`; gives how many.
    std::size_t Numbers(const json& v, const Where& field, std::size_t min, std::size_t max, float (&out)[4]) const {
        // A value that is not a list leaves n at 0 and so fails the length test; numbers after the
        // fourth are counted but not stored, so a list of six cannot overrun out.
        std::size_t n = 0;
        if (v.is_array()) {
            for (auto& e : v) {
                if (!e.is_number()) Fail(field, "expected numbers");
                if (n < 4) out[n] = e.get<float>();
                ++n;
            }
        }
        if (n < min || n > max) Fail(field, "expected " + std::to_string(min) + " numbers");
        return n;
    }

    // Turns a JSON value into the kind the member holds, or throws with the field's location.
    // Kinds are strict: a quoted 1 is no number, though a whole number fits a float.
    Value Convert(const json& v, const reflect::MemberInfo& m, const Where& field) {
        switch (m.valueKind) {
            case ValueKind::Bool:
                if (!v.is_boolean()) Fail(field, "expected true or false");
                return v.get<bool>();
            case ValueKind::Int:
                if (!v.is_number_integer()) Fail(field, "expected a whole number");
                return v.get<std::int32_t>();
            case ValueKind::Float:
                if (!v.is_number()) Fail(field, "expected a number");
                return v.get<float>();
            case ValueKind::String:
                if (!v.is_string()) Fail(field, "expected a string");
                return v.get<std::string>();
            case ValueKind::Vector2: {
                float f[4];
                Numbers(v, field, 2, 2, f);
                return Vector2{f[0], f[1]};
            }
            case ValueKind::Vector3: {
                float f[4];
                Numbers(v, field, 3, 3, f);
                return Vector3{f[0], f[1], f[2]};
            }
            case ValueKind::Color: {
                if (v.is_string()) {
                    const std::string& text = v.get_ref<const std::string&>();
                    if (auto c = reflect::ParseHtmlColor(text)) return *c;
                    Fail(field, "not a colour: \"" + text + "\"");
                }
                float f[4];
                std::size_t n = Numbers(v, field, 3, 4, f);
                // Three numbers leave f[3] unset, so alpha is taken as 1: [1, 0, 0] is opaque red.
                return Color{f[0], f[1], f[2], n == 4 ? f[3] : 1.f};
            }
            case ValueKind::Enum: {
                // A number is taken without looking at the enum; a name goes through the
                // registered table, so MiddleCenter becomes 4.
                if (v.is_number_integer()) return reflect::EnumValue{m.enumType, v.get<std::int64_t>()};
                const TypeInfo* e = EnumType(m);
                if (v.is_string() && e && e->IsEnum())
                    if (auto n = e->enumInfo()->ValueOf(v.get_ref<const std::string&>())) return reflect::EnumValue{m.enumType, *n};
                Fail(field, "not a member of " + m.enumType);
            }
            case ValueKind::Object: {
                if (v.is_null()) return ObjectRef{};
                if (!v.is_string()) Fail(field, "expected an asset name or {\"path\", \"type\"}");
                const std::string& name = v.get_ref<const std::string&>();
                ObjectRef r = assets_ ? assets_(name) : ObjectRef{};
                if (!r) Fail(field, "unknown asset \"" + name + "\"");
                return r;
            }
            case ValueKind::None: break;
        }
        Fail(field, "cannot be set from a template");
    }

    // Only found types are kept: one registered later in the build is still found.
    const TypeInfo* EnumType(const reflect::MemberInfo& m) {
        if (auto it = enumTypes_.find(&m); it != enumTypes_.end()) return it->second;
        const TypeInfo* e = registry_.Find(m.enumType);
        if (e) enumTypes_.emplace(&m, e);
        return e;
    }

    World& world_;
    std::string file_;
    const UITemplate::AssetResolver& assets_;
    TypeRegistry& registry_;
    const TypeInfo* componentType_;
    const TypeInfo* rectType_;
    GameObject* root_ = nullptr;
    std::vector<PendingRef> pending_;
    std::unordered_map<const reflect::MemberInfo*, const TypeInfo*> enumTypes_;
};

// Each object of an original's tree (a scene object or a component as its most derived pointer) with its copy,
// sorted by the original's address once paired.
using Counterparts = std::vector<std::pair<void*, Object*>>;

// Walks both trees side by side and records who matches whom. j marks the first copied component
// not yet passed: with Image, Button, Text copied as Image, Text, the image takes 0, the button
// finds nothing and leaves j at 1, and the text takes 1.
void Pair(const GameObject& a, GameObject& b, Counterparts& pairs) {
    pairs.emplace_back(const_cast<GameObject*>(&a), &b);
    const auto& ca = a.components();
    const auto& cb = b.components();
    // Components are copied in order, skipping the ones that cannot be copied: match by type in order.
    std::size_t j = 0;
    for (const auto& c : ca) {
        for (std::size_t k = j; k < cb.size(); ++k) {
            const Component& have = *cb[k];
            const Component& want = *c;
            if (typeid(have) == typeid(want)) {
                // dynamic_cast to void* gives the address of the complete object, so the key does
                // not depend on which base pointer is at hand.
                pairs.emplace_back(dynamic_cast<void*>(c.get()), cb[k].get());
                j = k + 1;
                break;
            }
        }
    }
    const auto& ta = a.transform()->children();
    const auto& tb = b.transform()->children();
    for (std::size_t i = 0; i < ta.size() && i < tb.size(); ++i) Pair(*ta[i]->gameObject(), *tb[i]->gameObject(), pairs);
}

Object* CounterpartOf(const Counterparts& pairs, void* original) {
    // Binary search, so pairs must already be sorted by address with the same std::less, which
    // orders unrelated pointers where plain < need not. Null means the object is outside the
    // original tree or was not copied.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                               [](const std::pair<void*, Object*>& p, void* key) { return std::less<void*>()(p.first, key); });
    return it != pairs.end() && it->first == original ? it->second : nullptr;
}

// Redirects the references held by the copy. A reference whose target has a counterpart in the
// copy gets that counterpart; null and targets outside the original tree, such as shared assets,
// stay as copied.
void Remap(GameObject& go, const Counterparts& pairs) {
    auto& registry = TypeRegistry::Global();
    for (auto& c : go.components()) {
        reflect::Instance inst = registry.Of(c.get());
        if (!inst) continue;
        for (const reflect::MemberInfo* m : Members().ObjectMembers(*inst.type)) {
            void* ptr = inst.type->UpCast(inst.ptr, *m->declaringType);
            if (!ptr) break;  // no way down to this base, nor to the ones after it
            Value v = m->get(ptr);
            const ObjectRef& r = std::get<ObjectRef>(v);
            Object* to = r.get() ? CounterpartOf(pairs, r.get()) : nullptr;
            if (!to) continue;
            ObjectRef nr;
            // Pair records objects and components and nothing else, so what is no GameObject must
            // be a Component and the static cast holds.
            if (auto* g = dynamic_cast<GameObject*>(to)) nr = reflect::MakeObjectRef(g);
            else nr = reflect::MakeObjectRef(static_cast<Component*>(to));
            m->set(ptr, nr);
        }
    }
    for (Transform* child : go.transform()->children()) Remap(*child->gameObject(), pairs);
}

}  // namespace

namespace {
UITemplate::BuiltHook& Hook() {
    static UITemplate::BuiltHook hook;
    return hook;
}
}  // namespace

void UITemplate::SetBuiltHook(BuiltHook hook) { Hook() = std::move(hook); }

GameObject* UITemplate::Build(World& world, const json& root, const std::string& fileName, const AssetResolver& assets) {
    // First, because the builder's constructor looks up Component and RectTransform in the
    // registry.
    RegisterUITypes();
    Builder b(world, fileName, assets);
    GameObject* go = nullptr;
    try {
        go = b.Node(root, Where{}, nullptr);
        b.ResolveRefs();
        // The hook sees the finished tree, with its references resolved.
        if (Hook()) Hook()(*go);
    } catch (...) {
        // The half-built template goes; nothing else refers to it.
        if (go) world.DestroyImmediate(go);
        throw;
    }
    return go;
}

namespace {
// Reading and parsing only: pure data, so it may run on any thread.
json ReadTemplateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TemplateError(path + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off gives a discarded value for bad JSON, which becomes a
    // TemplateError naming the file.
    json root = json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) throw TemplateError(path + ": not valid JSON");
    return root;
}
}  // namespace

GameObject* UITemplate::Load(World& world, const std::string& path, const AssetResolver& assets) {
    return Build(world, ReadTemplateFile(path), path, assets);
}

void UITemplate::RemapReferences(const GameObject& original, GameObject& copy) {
    Counterparts pairs;
    Pair(original, copy, pairs);
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& x, const auto& y) { return std::less<void*>()(x.first, y.first); });
    Remap(copy, pairs);
}

GameObject* UITemplate::Instantiate(World& world, const GameObject& original, Transform* parent, bool worldPositionStays) {
    // The remap is passed into world.Instantiate as a callback; it holds original by reference,
    // which is valid for the length of this call.
    GameObject* copy = world.Instantiate(original, parent, worldPositionStays,
                                         [&original](GameObject& made) { RemapReferences(original, made); });
    return copy;
}

// Files read and parsed by worker threads ahead of their Get. A file nobody has started on yet is read by its
// Get itself; a parsed tree goes back to the workers to be freed once its template is built.
struct TemplateLibrary::ReadAhead {
    // One file on its way. The worker fills root or error without the lock and then sets ready
    // under it; Take touches them only after seeing ready, and the shared pointer keeps the file
    // alive for whoever holds it.
    struct File {
        std::string path;
        json root;
        std::exception_ptr error;
        bool ready = false;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<File>> queue;                         // not started, in the order of need
    std::unordered_map<std::string, std::shared_ptr<File>> byPath;  // asked for and not yet taken
    std::vector<json> spent;                                         // built from, to be freed
    // Keeps the workers from leaving while a tree is still out, since it will come back to be
    // freed.
    int taken = 0;                                                   // handed out and not yet given back
    int running = 0;
    bool stop = false;
    std::vector<std::thread> workers;

    ~ReadAhead() {
        {
            std::lock_guard lock(mutex);
            // Workers finish the file they are on and then leave, even with files still queued.
            stop = true;
        }
        changed.notify_all();
        for (auto& t : workers) t.join();
    }

    void Add(std::vector<std::string> paths) {
        std::unique_lock lock(mutex);
        for (auto& path : paths) {
            if (byPath.count(path)) continue;
            auto file = std::make_shared<File>();
            file->path = std::move(path);
            byPath.emplace(file->path, file);
            queue.push_back(std::move(file));
        }
        if (running == 0) {
            // Workers that ran out of work have left (or are leaving): finish them before starting new ones.
            lock.unlock();
            for (auto& t : workers) t.join();
            workers.clear();
            lock.lock();
        }
        // hardware_concurrency may return 0, so at least 2 is assumed. One core is left free and
        // three workers are the limit: 8 cores and 5 files give 3 workers, 2 cores give 1.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const int most = static_cast<int>(std::min<std::size_t>({3, cores - 1, queue.size()}));
        for (; running < most; ++running) {
            try {
                workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // no more threads: the Gets read what no worker reads
            }
        }
    }

    // The parsed tree of `path` when it was asked for ahead (waiting for its worker), else none. Throws the
    // file's error as reading it would have.
    std::optional<json> Take(const std::string& path) {
        std::unique_lock lock(mutex);
        auto it = byPath.find(path);
        if (it == byPath.end()) return std::nullopt;
        std::shared_ptr<File> file = std::move(it->second);
        byPath.erase(it);
        // Nobody has started this file: the caller takes it off the queue and reads it itself,
        // with the lock open so the workers can go on.
        if (auto q = std::find(queue.begin(), queue.end(), file); q != queue.end()) {
            queue.erase(q);
            lock.unlock();
            json root = ReadTemplateFile(path);
            lock.lock();
            ++taken;
            return root;
        }
        changed.wait(lock, [&] { return file->ready; });
        if (file->error) {
            lock.unlock();
            changed.notify_all();  // workers waiting for the last Get may leave
            std::rethrow_exception(file->error);
        }
        ++taken;
        return std::move(file->root);
    }

    // Each tree counted in taken must come back here exactly once. With workers alive they free
    // it, keeping that cost off the caller; with none, it is freed here.
    void GiveBack(json&& root) {
        std::unique_lock lock(mutex);
        --taken;
        if (running == 0) {
            lock.unlock();
            // Moved out and destroyed after the unlock, so a large tree is not freed under the
            // mutex.
            json gone = std::move(root);
            return;
        }
        spent.push_back(std::move(root));
        lock.unlock();
        changed.notify_all();
    }

    // A worker's loop, holding the lock except while it reads, frees or sleeps. Reading comes
    // first, freeing second; it leaves when stopped or when nothing is queued, asked for or out,
    // and otherwise sleeps until something changes.
    void Work() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (!queue.empty()) {
                std::shared_ptr<File> file = std::move(queue.front());
                queue.pop_front();
                lock.unlock();
                try {
                    file->root = ReadTemplateFile(file->path);
                } catch (...) {
                    file->error = std::current_exception();
                }
                lock.lock();
                file->ready = true;
                changed.notify_all();
            } else if (!spent.empty()) {
                std::vector<json> trees = std::move(spent);
                spent.clear();
                lock.unlock();
                trees.clear();
                lock.lock();
            } else if (byPath.empty() && taken == 0) {
                break;
            } else {
                changed.wait(lock);
            }
        }
        // Still under the lock, so Add sees 0 only when the last worker is done with the shared
        // data.
        --running;
    }
};

TemplateLibrary::TemplateLibrary(World& world, std::string folder, UITemplate::AssetResolver assets)
    : world_(world), folder_(std::move(folder)), assets_(std::move(assets)) {}

// Defined here, where ReadAhead is a complete type, as the owning pointer's destructor needs.
TemplateLibrary::~TemplateLibrary() = default;

std::string TemplateLibrary::FileOf(const std::string& name) const {
    std::string file = name;
    // menu and menu.json both give menu.json in the folder; the length test keeps the offset from
    // wrapping on names under five characters.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    return folder_ + "/" + file;
}

void TemplateLibrary::Prefetch(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const auto& name : names) {
        auto it = templates_.find(name);
        if (it != templates_.end() && it->second) continue;
        paths.push_back(FileOf(name));
    }
    if (paths.empty()) return;
    if (!readAhead_) readAhead_ = std::make_unique<ReadAhead>();
    readAhead_->Add(std::move(paths));
}

GameObject* TemplateLibrary::Get(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end() && it->second) return it->second.get();
    const std::string path = FileOf(name);
    GameObject* t = nullptr;
    std::optional<json> ahead = readAhead_ ? readAhead_->Take(path) : std::nullopt;
    if (ahead) {
        struct GiveBack {
            ReadAhead& to;
            json& root;
            // Runs even when Build throws; otherwise taken would stay above 0 and the workers
            // would wait on.
            ~GiveBack() { to.GiveBack(std::move(root)); }
        } giveBack{*readAhead_, *ahead};
        t = UITemplate::Build(world_, *ahead, path, assets_);
    } else {
        t = UITemplate::Load(world_, path, assets_);
    }
    // Stored after the build has succeeded, so a template that failed is tried again at the next
    // Get.
    templates_[name] = Ref<GameObject>(t);
    return t;
}

}  // namespace engine::ui
