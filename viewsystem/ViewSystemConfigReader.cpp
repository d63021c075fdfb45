#include "viewsystem/ViewSystemConfigReader.h"

#include <fstream>
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ZelkorGames::ViewSystem {

using nlohmann::json;

namespace {

// Walks the document and keeps the path of the field being read for messages.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw ViewSystemConfigError(file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what);
    }

    const json* Field(const json& obj, const std::string& path, const char* name) const {
        if (!obj.is_object()) Fail(path, "expected an object");
        auto it = obj.find(name);
        if (it == obj.end() || it->is_null()) return nullptr;
        return &*it;
    }
    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }

    void Bool(const json& obj, const std::string& path, const char* name, bool& out) const {
        if (const json* v = Field(obj, path, name)) {
            if (!v->is_boolean()) Fail(Join(path, name), "expected true or false");
            out = v->get<bool>();
        }
    }
    void Float(const json& obj, const std::string& path, const char* name, float& out) const {
        if (const json* v = Field(obj, path, name)) {
            if (!v->is_number()) Fail(Join(path, name), "expected a number");
            out = v->get<float>();
        }
    }
    void Int(const json& obj, const std::string& path, const char* name, int& out) const {
        if (const json* v = Field(obj, path, name)) {
            if (!v->is_number_integer()) Fail(Join(path, name), "expected a whole number");
            out = v->get<int>();
        }
    }
    void String(const json& obj, const std::string& path, const char* name, std::string& out) const {
        if (const json* v = Field(obj, path, name)) {
            if (!v->is_string()) Fail(Join(path, name), "expected a string");
            out = v->get<std::string>();
        }
    }
    // Enumerations are stored as their number or as one of the member names.
    template <class E>
    void Enum(const json& obj, const std::string& path, const char* name, E& out,
              std::initializer_list<std::pair<const char*, int>> members) const {
        const json* v = Field(obj, path, name);
        if (!v) return;
        if (v->is_number_integer()) {
            int n = v->get<int>();
            for (auto& m : members)
                if (m.second == n) {
                    out = static_cast<E>(n);
                    return;
                }
            Fail(Join(path, name), "value " + std::to_string(n) + " is not one of the allowed values");
        }
        if (v->is_string()) {
            std::string s = v->get<std::string>();
            for (auto& m : members)
                if (s == m.first) {
                    out = static_cast<E>(m.second);
                    return;
                }
            Fail(Join(path, name), "\"" + s + "\" is not one of the allowed names");
        }
        Fail(Join(path, name), "expected a number or a name");
    }
    // Flags are a number or a list of member names.
    template <class E>
    void Flags(const json& obj, const std::string& path, const char* name, E& out,
               std::initializer_list<std::pair<const char*, int>> members) const {
        const json* v = Field(obj, path, name);
        if (!v) return;
        if (v->is_number_integer()) {
            out = static_cast<E>(v->get<int>());
            return;
        }
        if (!v->is_array()) Fail(Join(path, name), "expected a number or a list of names");
        int bits = 0;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            bool found = false;
            if (e.is_string())
                for (auto& m : members)
                    if (e.get<std::string>() == m.first) {
                        bits |= m.second;
                        found = true;
                    }
            if (!found) Fail(Join(path, name) + "[" + std::to_string(i) + "]", "not one of the allowed names");
        }
        out = static_cast<E>(bits);
    }
    void Vec2(const json& obj, const std::string& path, const char* name, engine::Vector2& out) const {
        if (const json* v = Field(obj, path, name)) {
            auto f = Numbers(*v, Join(path, name), 2);
            out = {f[0], f[1]};
        }
    }
    void Vec3(const json& obj, const std::string& path, const char* name, engine::Vector3& out) const {
        if (const json* v = Field(obj, path, name)) {
            auto f = Numbers(*v, Join(path, name), 3);
            out = {f[0], f[1], f[2]};
        }
    }
    std::vector<float> Numbers(const json& v, const std::string& path, std::size_t n) const {
        std::vector<float> out;
        if (v.is_array() && v.size() == n) {
            for (auto& e : v) {
                if (!e.is_number()) break;
                out.push_back(e.get<float>());
            }
        } else if (v.is_object()) {
            for (const char* k : {"x", "y", "z"}) {
                if (out.size() == n) break;
                auto it = v.find(k);
                if (it == v.end() || !it->is_number()) break;
                out.push_back(it->get<float>());
            }
        }
        if (out.size() != n) Fail(path, "expected " + std::to_string(n) + " numbers");
        return out;
    }
    template <class F>
    void List(const json& obj, const std::string& path, const char* name, F each) const {
        const json* v = Field(obj, path, name);
        if (!v) return;
        if (!v->is_array()) Fail(Join(path, name), "expected a list");
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], Join(path, name) + "[" + std::to_string(i) + "]");
    }
    template <class F>
    void Object(const json& obj, const std::string& path, const char* name, F read) const {
        const json* v = Field(obj, path, name);
        if (!v) return;
        if (!v->is_object()) Fail(Join(path, name), "expected an object");
        read(*v, Join(path, name));
    }

    void Edges(const json& j, const std::string& p, PerEdgeValues& e) const {
        std::initializer_list<std::pair<const char*, int>> modes = {{"Off", 0}, {"On", 1}};
        Enum(j, p, "left", e.left, modes);
        Enum(j, p, "bottom", e.bottom, modes);
        Enum(j, p, "top", e.top, modes);
        Enum(j, p, "right", e.right, modes);
        Float(j, p, "influence", e.influence);
        Float(j, p, "influenceLeft", e.influenceLeft);
        Float(j, p, "influenceBottom", e.influenceBottom);
        Float(j, p, "influenceTop", e.influenceTop);
        Float(j, p, "influenceRight", e.influenceRight);
    }

    void RectData(const json& j, const std::string& p, ViewSystemRectTransformData& d) const {
        Vec3(j, p, "localScale", d.localScale);
        Vec3(j, p, "localEulerAngles", d.localEulerAngles);
        Vec3(j, p, "anchoredPosition", d.anchoredPosition);
        Vec2(j, p, "pivot", d.pivot);
        Vec2(j, p, "sizeDelta", d.sizeDelta);
        Vec2(j, p, "anchorMin", d.anchorMin);
        Vec2(j, p, "anchorMax", d.anchorMax);
    }

    void RectFlag(const json& j, const std::string& p, const char* name, RectTransformFlag& f) const {
        Flags(j, p, name, f,
              {{"SizeDelta", 1}, {"AnchoredPosition", 2}, {"AnchorMax", 4}, {"AnchorMin", 8},
               {"LocalEulerAngles", 16}, {"LocalScale", 32}, {"Pivot", 64}, {"All", -1}});
    }

    void Placement(const json& j, const std::string& p, ViewElementTransform& t) const {
        String(j, p, "parentPath", t.parentPath);
        Object(j, p, "rectTransformData", [&](const json& o, const std::string& op) { RectData(o, op, t.rectTransformData); });
        RectFlag(j, p, "rectTransformFlag", t.rectTransformFlag);
    }

    void ComponentData(const json& j, const std::string& p, ViewSystemComponentData& c) const {
        String(j, p, "targetTransformPath", c.targetTransformPath);
        String(j, p, "targetComponentType", c.targetComponentType);
        String(j, p, "targetPropertyName", c.targetPropertyName);
    }

    void Navigation(const json& j, const std::string& p, ViewElementNavigationData& n) const {
        ComponentData(j, p, n);
        Enum(j, p, "mode", n.mode, {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}});
    }

    void Override(const json& j, const std::string& p, ViewElementPropertyOverrideData& o) const {
        ComponentData(j, p, o);
        Object(j, p, "Value", [&](const json& v, const std::string& vp) {
            Int(v, vp, "defaultBindingFlags", o.Value.defaultBindingFlags);
            Enum(v, vp, "s_Type", o.Value.s_Type,
                 {{"_bool", 0}, {"_float", 1}, {"_int", 2}, {"_color", 3}, {"_objcetReferenct", 4}, {"_string", 5},
                  {"_enum", 6}, {"_vector3", 7}, {"_vector2", 8}, {"_enumFlag", 9}});
            String(v, vp, "ObjectReferenceValue", o.Value.ObjectReferenceName);
            String(v, vp, "StringValue", o.Value.StringValue);
        });
    }

    void Item(const json& j, const std::string& p, ViewPageItem& item) const {
        if (!j.is_object()) Fail(p, "expected an object");
        String(j, p, "Id", item.Id);
        item.GenerateId();
        String(j, p, "name", item.name);
        String(j, p, "viewElementObject", item.viewElementObjectName);
        List(j, p, "overrideDatas", [&](const json& e, const std::string& ep) {
            Override(e, ep, item.overrideDatas.emplace_back());
        });
        List(j, p, "eventDatas", [&](const json& e, const std::string& ep) {
            auto& ev = item.eventDatas.emplace_back();
            ComponentData(e, ep, ev);
            String(e, ep, "scriptName", ev.scriptName);
            String(e, ep, "methodName", ev.methodName);
        });
        String(j, p, "parentPath", item.parentPath);
        Object(j, p, "transformData", [&](const json& o, const std::string& op) { RectData(o, op, item.transformData); });
        RectFlag(j, p, "transformFlag", item.transformFlag);
        Object(j, p, "defaultTransformDatas", [&](const json& o, const std::string& op) { Placement(o, op, item.defaultTransformDatas); });
        List(j, p, "breakPointViewElementTransforms", [&](const json& e, const std::string& ep) {
            auto& bp = item.breakPointViewElementTransforms.emplace_back();
            String(e, ep, "breakPointName", bp.breakPointName);
            Object(e, ep, "transformData", [&](const json& o, const std::string& op) { Placement(o, op, bp.transformData); });
        });
        Float(j, p, "TweenTime", item.TweenTime);
        Int(j, p, "easeType", item.easeType);
        Float(j, p, "delayIn", item.delayIn);
        Float(j, p, "delayOut", item.delayOut);
        List(j, p, "navigationDatas", [&](const json& e, const std::string& ep) {
            Navigation(e, ep, item.navigationDatas.emplace_back());
        });
        Flags(j, p, "excludePlatform", item.excludePlatform,
              {{"Nothing", 0}, {"Android", 1}, {"iOS", 2}, {"UWP", 4}, {"tvOS", 8}, {"All", 15}});
        Int(j, p, "sortingOrder", item.sortingOrder);
    }

    void ViewBase(const json& j, const std::string& p, View& v) const {
        String(j, p, "name", v.name);
        List(j, p, "viewPageItems", [&](const json& e, const std::string& ep) { Item(e, ep, v.viewPageItems.emplace_back()); });
    }

    void Page(const json& j, const std::string& p, ViewPage& page) const {
        ViewBase(j, p, page);
        Float(j, p, "customPageTransitionWaitTime", page.customPageTransitionWaitTime);
        String(j, p, "viewState", page.viewState);
        Enum(j, p, "viewPageType", page.viewPageType, {{"FullPage", 0}, {"Overlay", 1}});
        Enum(j, p, "viewPageTransitionTimingType", page.viewPageTransitionTimingType,
             {{"WithPervious", 0}, {"AfterPervious", 1}, {"Custom", 2}});
        Int(j, p, "canvasSortOrder", page.canvasSortOrder);
        Object(j, p, "edgeValues", [&](const json& o, const std::string& op) { Edges(o, op, page.edgeValues); });
        Bool(j, p, "flipPadding", page.flipPadding);
        Bool(j, p, "useGlobalSafePadding", page.useGlobalSafePadding);
        Bool(j, p, "IsNavigation", page.IsNavigation);
        Object(j, p, "_firstSelectSetting", [&](const json& o, const std::string& op) {
            ComponentData(o, op, page._firstSelectSetting);
            String(o, op, "viewPageItemId", page._firstSelectSetting.viewPageItemId);
        });
        List(j, p, "navigationDatasForViewState", [&](const json& e, const std::string& ep) {
            auto& n = page.navigationDatasForViewState.emplace_back();
            String(e, ep, "viewPageItemId", n.viewPageItemId);
            List(e, ep, "navigationDatas", [&](const json& ne, const std::string& np) {
                Navigation(ne, np, n.navigationDatas.emplace_back());
            });
        });
    }

    void Setting(const json& j, const std::string& p, ViewSystemBaseSetting& s) const {
        Bool(j, p, "UseNavigationSetting", s.UseNavigationSetting);
        String(j, p, "ViewControllerObjectPath", s.ViewControllerObjectPath);
        String(j, p, "UIPageTransformLayerName", s.UIPageTransformLayerName);
        String(j, p, "UIRoot", s.UIRootName);
        String(j, p, "UIRootScene", s.UIRootScene);
        Object(j, p, "edgeValues", [&](const json& o, const std::string& op) { Edges(o, op, s.edgeValues); });
        Bool(j, p, "flipPadding", s.flipPadding);
        Float(j, p, "_maxWaitingTime", s._maxWaitingTime);
        Float(j, p, "minimumTimeInterval", s.minimumTimeInterval);
        List(j, p, "userBreakPoints", [&](const json& e, const std::string& ep) {
            if (!e.is_string()) Fail(ep, "expected a string");
            s.userBreakPoints.push_back(e.get<std::string>());
        });
    }

private:
    std::string file_;
};

}  // namespace

namespace {

// Names are the keys callers use: a repeat would make one of the two unreachable.
void CheckUniqueNames(const ViewSystemSaveData& data, const std::string& fileName) {
    Reader r(fileName);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < data.viewStates.size(); ++i)
        if (!seen.insert(data.viewStates[i].viewState->name).second)
            r.Fail("viewStates[" + std::to_string(i) + "].viewState.name",
                   "duplicate view state name \"" + data.viewStates[i].viewState->name + "\"");
    seen.clear();
    for (std::size_t i = 0; i < data.viewPages.size(); ++i)
        if (!seen.insert(data.viewPages[i].viewPage->name).second)
            r.Fail("viewPages[" + std::to_string(i) + "].viewPage.name",
                   "duplicate view page name \"" + data.viewPages[i].viewPage->name + "\"");
}

}  // namespace

ViewSystemSaveData ViewSystemConfigReader::Read(const json& root, const std::string& fileName) {
    Reader r(fileName);
    if (!root.is_object()) r.Fail("", "expected an object");
    ViewSystemSaveData data;
    r.Object(root, "", "globalSetting", [&](const json& o, const std::string& p) { r.Setting(o, p, data.globalSetting); });
    r.List(root, "", "viewStates", [&](const json& e, const std::string& p) {
        auto& s = data.viewStates.emplace_back();
        r.Vec2(e, p, "nodePosition", s.nodePosition);
        if (!r.Field(e, p, "viewState")) r.Fail(Reader::Join(p, "viewState"), "missing");
        r.Object(e, p, "viewState", [&](const json& o, const std::string& op) {
            r.ViewBase(o, op, *s.viewState);
            r.Int(o, op, "targetFrameRate", s.viewState->targetFrameRate);
        });
    });
    r.List(root, "", "viewPages", [&](const json& e, const std::string& p) {
        auto& s = data.viewPages.emplace_back();
        r.Vec2(e, p, "nodePosition", s.nodePosition);
        if (!r.Field(e, p, "viewPage")) r.Fail(Reader::Join(p, "viewPage"), "missing");
        r.Object(e, p, "viewPage", [&](const json& o, const std::string& op) { r.Page(o, op, *s.viewPage); });
    });

    CheckUniqueNames(data, fileName);
    return data;
}

ViewSystemSaveData ViewSystemConfigReader::Parse(const std::string& text, const std::string& fileName) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) throw ViewSystemConfigError(fileName + ": not valid JSON");
    return Read(root, fileName);
}

namespace {
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ViewSystemConfigError(path + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ViewSystemSaveData ViewSystemConfigReader::Load(const std::string& path) {
    ViewSystemSaveData data = Parse(ReadWhole(path), path);
    // Screen families keep their pages in files of their own beside the main configuration; their states and
    // pages join the main file's, in file-name order, and take its global setting.
    namespace fs = std::filesystem;
    fs::path main(path);
    std::vector<fs::path> extras;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(main.parent_path().empty() ? fs::path(".") : main.parent_path(), ec))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != main.filename())
            extras.push_back(e.path());
    if (extras.empty()) return data;
    std::sort(extras.begin(), extras.end());
    for (auto& file : extras) {
        json root = json::parse(ReadWhole(file.string()), nullptr, false);
        if (root.is_discarded()) throw ViewSystemConfigError(file.string() + ": not valid JSON");
        if (root.is_object() && !root.contains("globalSetting")) root["globalSetting"] = json::object();
        ViewSystemSaveData more = Read(root, file.string());
        for (auto& st : more.viewStates) data.viewStates.push_back(std::move(st));
        for (auto& pg : more.viewPages) data.viewPages.push_back(std::move(pg));
    }
    CheckUniqueNames(data, path + " and the page files beside it");
    return data;
}

}  // namespace ZelkorGames::ViewSystem
