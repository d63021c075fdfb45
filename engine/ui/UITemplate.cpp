#include "engine/ui/UITemplate.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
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

struct PendingRef {
    void* target;
    const reflect::MemberInfo* member;
    std::string path;
    std::string type;
    std::string field;
};

class Builder {
public:
    Builder(World& world, std::string file, const UITemplate::AssetResolver& assets)
        : world_(world), file_(std::move(file)), assets_(assets) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw TemplateError(file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what);
    }

    GameObject* Node(const json& j, const std::string& path, Transform* parent) {
        if (!j.is_object()) Fail(path, "expected an object");
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) Fail(path + ".name", "expected a string");
            name = it->get<std::string>();
        }
        GameObject* go = world_.CreateTemplate(name);
        RectTransform* rt = EnsureRectTransform(*go);
        if (parent) rt->SetParent(parent, false);
        if (!root_) root_ = go;
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(path + ".active", "expected true or false");
            go->SetActive(it->get<bool>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (!it->is_number_integer()) Fail(path + ".layer", "expected a whole number");
            go->SetLayer(it->get<int>());
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Fail(path + ".tag", "expected a string");
            go->SetTag(it->get<std::string>());
        }
        if (auto it = j.find("rect"); it != j.end()) Fields(*it, path + ".rect", rt, *TypeRegistry::Global().Find<RectTransform>());
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(path + ".components", "expected a list");
            for (std::size_t i = 0; i < it->size(); ++i) AddComponent(*go, (*it)[i], path + ".components[" + std::to_string(i) + "]");
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(path + ".children", "expected a list");
            for (std::size_t i = 0; i < it->size(); ++i) Node((*it)[i], path + ".children[" + std::to_string(i) + "]", rt);
        }
        return go;
    }

    void ResolveRefs() {
        for (const auto& p : pending_) {
            Transform* t = p.path.empty() ? root_->transform() : root_->transform()->Find(p.path);
            if (!t) Fail(p.field, "no object at path \"" + p.path + "\" in the template");
            ObjectRef ref;
            if (p.type.empty() || p.type == "engine::GameObject") {
                ref = reflect::MakeObjectRef(t->gameObject());
            } else {
                const TypeInfo* want = TypeRegistry::Global().Find(p.type);
                if (!want) Fail(p.field, "unknown type \"" + p.type + "\"");
                Component* found = nullptr;
                for (auto& c : t->gameObject()->components()) {
                    reflect::Instance inst = TypeRegistry::Global().Of(c.get());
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
    void AddComponent(GameObject& go, const json& j, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) Fail(path + ".type", "expected a type name");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        const TypeInfo* componentType = TypeRegistry::Global().Find<Component>();
        if (!type || !type->CanCreate() || !type->IsA(*componentType)) Fail(path + ".type", "unknown component type \"" + typeName + "\"");
        void* raw = type->CreateRaw();
        Component* c = static_cast<Component*>(type->UpCast(raw, *componentType));
        go.AttachComponent(std::unique_ptr<Component>(c));
        if (auto it = j.find("fields"); it != j.end()) Fields(*it, path + ".fields", c, *type);
    }

    void Fields(const json& j, const std::string& path, Component* c, const TypeInfo& type) {
        if (!j.is_object()) Fail(path, "expected an object");
        reflect::Instance inst = TypeRegistry::Global().Of(c);
        json rest = json::object();
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string field = path + "." + it.key();
            auto [member, at] = inst.type->FindField(inst.ptr, it.key());
            if (!member) std::tie(member, at) = inst.type->FindProperty(inst.ptr, it.key());
            if (!member) {
                if (!type.configurable()) Fail(field, "no such field on " + type.fullName());
                rest[it.key()] = it.value();
                continue;
            }
            if (member->valueKind == ValueKind::Object && it->is_object()) {
                pending_.push_back({at, member, it->value("path", ""), it->value("type", ""), field});
                continue;
            }
            Value v = Convert(*it, *member, field);
            if (!member->set(at, v)) Fail(field, std::string("cannot be set from this value (expected ") + reflect::KindName(member->valueKind) + ")");
        }
        if (!rest.empty()) c->Configure(rest);
    }

    std::vector<float> Numbers(const json& v, const std::string& field, std::size_t min, std::size_t max) const {
        std::vector<float> out;
        if (v.is_array())
            for (auto& e : v) {
                if (!e.is_number()) Fail(field, "expected numbers");
                out.push_back(e.get<float>());
            }
        if (out.size() < min || out.size() > max) Fail(field, "expected " + std::to_string(min) + " numbers");
        return out;
    }

    Value Convert(const json& v, const reflect::MemberInfo& m, const std::string& field) const {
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
                auto f = Numbers(v, field, 2, 2);
                return Vector2{f[0], f[1]};
            }
            case ValueKind::Vector3: {
                auto f = Numbers(v, field, 3, 3);
                return Vector3{f[0], f[1], f[2]};
            }
            case ValueKind::Color: {
                if (v.is_string()) {
                    if (auto c = reflect::ParseHtmlColor(v.get<std::string>())) return *c;
                    Fail(field, "not a colour: \"" + v.get<std::string>() + "\"");
                }
                auto f = Numbers(v, field, 3, 4);
                return Color{f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.f};
            }
            case ValueKind::Enum: {
                const TypeInfo* e = TypeRegistry::Global().Find(m.enumType);
                if (v.is_number_integer()) return reflect::EnumValue{m.enumType, v.get<std::int64_t>()};
                if (v.is_string() && e && e->IsEnum())
                    if (auto n = e->enumInfo()->ValueOf(v.get<std::string>())) return reflect::EnumValue{m.enumType, *n};
                Fail(field, "not a member of " + m.enumType);
            }
            case ValueKind::Object: {
                if (v.is_null()) return ObjectRef{};
                if (!v.is_string()) Fail(field, "expected an asset name or {\"path\", \"type\"}");
                ObjectRef r = assets_ ? assets_(v.get<std::string>()) : ObjectRef{};
                if (!r) Fail(field, "unknown asset \"" + v.get<std::string>() + "\"");
                return r;
            }
            case ValueKind::None: break;
        }
        Fail(field, "cannot be set from a template");
    }

    World& world_;
    std::string file_;
    const UITemplate::AssetResolver& assets_;
    GameObject* root_ = nullptr;
    std::vector<PendingRef> pending_;
};

void Pair(const GameObject& a, GameObject& b, std::unordered_map<void*, Object*>& map) {
    map[const_cast<GameObject*>(&a)] = &b;
    const auto& ca = a.components();
    const auto& cb = b.components();
    // Components are copied in order, skipping the ones that cannot be copied: match by type in order.
    std::size_t j = 0;
    for (const auto& c : ca) {
        for (std::size_t k = j; k < cb.size(); ++k) {
            const Component& have = *cb[k];
            const Component& want = *c;
            if (typeid(have) == typeid(want)) {
                map[dynamic_cast<void*>(c.get())] = cb[k].get();
                j = k + 1;
                break;
            }
        }
    }
    const auto& ta = a.transform()->children();
    const auto& tb = b.transform()->children();
    for (std::size_t i = 0; i < ta.size() && i < tb.size(); ++i) Pair(*ta[i]->gameObject(), *tb[i]->gameObject(), map);
}

void Remap(GameObject& go, const std::unordered_map<void*, Object*>& map) {
    auto& registry = TypeRegistry::Global();
    for (auto& c : go.components()) {
        reflect::Instance inst = registry.Of(c.get());
        if (!inst) continue;
        void* ptr = inst.ptr;
        for (const TypeInfo* t = inst.type; t; t = t->base()) {
            for (const auto& m : t->members()) {
                if (m.valueKind != ValueKind::Object || m.isStatic) continue;
                Value v = m.get(ptr);
                const ObjectRef& r = std::get<ObjectRef>(v);
                auto it = r.get() ? map.find(r.get()) : map.end();
                if (it == map.end()) continue;
                Object* to = it->second;
                ObjectRef nr;
                if (auto* g = dynamic_cast<GameObject*>(to)) nr = reflect::MakeObjectRef(g);
                else nr = reflect::MakeObjectRef(static_cast<Component*>(to));
                m.set(ptr, nr);
            }
            ptr = t->base() ? inst.type->UpCast(inst.ptr, *t->base()) : nullptr;
            if (!ptr) break;
        }
    }
    for (Transform* child : go.transform()->children()) Remap(*child->gameObject(), map);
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
    RegisterUITypes();
    Builder b(world, fileName, assets);
    GameObject* go = nullptr;
    try {
        go = b.Node(root, "", nullptr);
        b.ResolveRefs();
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
    json root = json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) throw TemplateError(path + ": not valid JSON");
    return root;
}
}  // namespace

GameObject* UITemplate::Load(World& world, const std::string& path, const AssetResolver& assets) {
    return Build(world, ReadTemplateFile(path), path, assets);
}

void UITemplate::RemapReferences(const GameObject& original, GameObject& copy) {
    std::unordered_map<void*, Object*> map;
    Pair(original, copy, map);
    Remap(copy, map);
}

GameObject* UITemplate::Instantiate(World& world, const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = world.Instantiate(original, parent, worldPositionStays,
                                         [&original](GameObject& made) { RemapReferences(original, made); });
    return copy;
}

// Files read and parsed by worker threads ahead of their Get. A file nobody has started on yet is read by its
// Get itself; a parsed tree goes back to the workers to be freed once its template is built.
struct TemplateLibrary::ReadAhead {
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
    int taken = 0;                                                   // handed out and not yet given back
    int running = 0;
    bool stop = false;
    std::vector<std::thread> workers;

    ~ReadAhead() {
        {
            std::lock_guard lock(mutex);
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

    void GiveBack(json&& root) {
        std::unique_lock lock(mutex);
        --taken;
        if (running == 0) {
            lock.unlock();
            json gone = std::move(root);
            return;
        }
        spent.push_back(std::move(root));
        lock.unlock();
        changed.notify_all();
    }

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
        --running;
    }
};

TemplateLibrary::TemplateLibrary(World& world, std::string folder, UITemplate::AssetResolver assets)
    : world_(world), folder_(std::move(folder)), assets_(std::move(assets)) {}

TemplateLibrary::~TemplateLibrary() = default;

std::string TemplateLibrary::FileOf(const std::string& name) const {
    std::string file = name;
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
            ~GiveBack() { to.GiveBack(std::move(root)); }
        } giveBack{*readAhead_, *ahead};
        t = UITemplate::Build(world_, *ahead, path, assets_);
    } else {
        t = UITemplate::Load(world_, path, assets_);
    }
    templates_[name] = Ref<GameObject>(t);
    return t;
}

}  // namespace engine::ui
