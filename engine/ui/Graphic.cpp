/*
 * Turns a graphic's colour and rectangle into a vertex mesh and keeps, per canvas, the list of
 * graphics that can be hit. A setter that sees a real change marks a dirty flag and queues the
 * graphic; Rebuild later fills a VertexHelper, lets the mesh effects on the same object rewrite it
 * in component order and stores the result. Enabling a graphic lists it under its canvas, and
 * disabling or destroying it takes it off again through the canvas noted at that time.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine::ui {

namespace {
// Clamping comes first because casting a float outside 0 to 255 to a byte is undefined. For
// example 0.5 scales to 127.5, a tie, and gives 128.
std::uint8_t Channel(float v) {
    float scaled = std::clamp(v, 0.f, 1.f) * 255.f;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));  // default rounding: ties to even
}
}  // namespace

Color32 Color32::From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
    // Read before the corners are added, so quads can be appended to a mesh: with 4 vertices
    // present the new triangles are (4,5,6) and (6,7,4).
    int start = currentVertCount();
    for (int i = 0; i < 4; ++i) AddVert(quad[i]);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

// Unrolls the index list, so a quad of 4 vertices and 6 indices comes out as 6 vertices. An index
// past the vertices throws from at().
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
    out.clear();
    out.reserve(indices_.size());
    for (int i : indices_) out.push_back(verts_.at(i));
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // The stream must not be this helper's own vertices(), which this call empties before the loop
    // reads them. Afterwards no vertex is shared: a quad stays at 6 vertices.
    Clear();
    for (std::size_t i = 0; i < stream.size(); ++i) {
        verts_.push_back(stream[i]);
        indices_.push_back(static_cast<int>(i));
    }
}

// ---- Graphic ----

Graphic::Graphic(const Graphic& o)
    : Component(o), color_(o.color_), raycastTarget_(o.raycastTarget_), material_(o.material_) {}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetRaycastTarget(bool on) {
    if (on == raycastTarget_) return;
    raycastTarget_ = on;
    // Register lists the graphic only while the flag is on, so this pair both adds and removes. On
    // a disabled graphic the flag is just stored, and OnEnable applies it.
    if (isActiveAndEnabled()) {
        Unregister();
        Register();
    }
}

void Graphic::SetMaterial(std::string m) {
    if (m == material_) return;
    material_ = std::move(m);
    SetMaterialDirty();
}

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

// Counts the objects with a graphic that the walk passes before this one. If A and B lie under a
// plain canvas object and C under A, all graphics, then A is 0, C is 1 and B is 2. The walk goes
// through nested canvases too, and each call repeats it from the canvas down. Without a canvas the
// result is -1.
int Graphic::depth() const {
    // Pre-order position below the canvas: later siblings and children draw above.
    Canvas* c = canvas();
    if (!c) return -1;
    int counter = 0, found = -1;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        if (found >= 0) return;
        if (t == transform()) {
            found = counter;
            return;
        }
        if (t->gameObject()->GetComponent<Graphic>()) ++counter;
        for (Transform* ch : t->children()) walk(ch);
    };
    walk(c->transform());
    return found;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    layoutDirty_ = true;
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

void Graphic::SetMaterialDirty() {
    materialDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

// Only the vertex flag leads to work here: a graphic marked for layout or material alone keeps its
// mesh and its rebuild count.
void Graphic::Rebuild() {
    layoutDirty_ = false;
    materialDirty_ = false;
    if (!verticesDirty_) return;
    // Cleared before the mesh is filled, so a change made by OnPopulateMesh or an effect leaves
    // the flag set again.
    verticesDirty_ = false;
    VertexHelper vh;
    OnPopulateMesh(vh);
    // Most graphics have no mesh effect: the kept answer of GetComponent says so without a cross-cast each.
    if (GameObject* go = gameObject(); go && go->GetComponent<BaseMeshEffect>())
        for (auto& c : go->components())
            if (auto* m = c->As<IMeshModifier>(); m && c->IsAlive() && c->enabled()) m->ModifyMesh(vh);
    mesh_ = vh.vertices();
    meshIndices_ = vh.indices();
    ++rebuildCount_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Color32 c = Color32::From(color_);
    // Corners run bottom left, top left, top right, bottom right, the order AddUIVertexQuad needs
    // to split them along one diagonal.
    UIVertex q[4] = {{{r.xMin(), r.yMin(), 0.f}, c, {0.f, 0.f}},
                     {{r.xMin(), r.yMax(), 0.f}, c, {0.f, 1.f}},
                     {{r.xMax(), r.yMax(), 0.f}, c, {1.f, 1.f}},
                     {{r.xMax(), r.yMin(), 0.f}, c, {1.f, 0.f}}};
    vh.AddUIVertexQuad(q);
}

bool Graphic::Raycast(Vector2 point) const {
    if (!isActiveAndEnabled() || !raycastTarget_) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->worldRect().Contains(point)) return false;
    return GroupsAllowRaycast(*gameObject());
}

void Graphic::Register() {
    // The canvas is noted even when the graphic takes no hits and is not listed.
    registeredCanvas_ = canvas();
    if (registeredCanvas_ && raycastTarget_) GraphicRegistry::RegisterRaycastGraphicForCanvas(registeredCanvas_, this);
}

// Goes by the canvas noted in Register, as canvas() may give another one once the object has moved
// in the hierarchy, and the entry would stay in the old list. Clearing it makes a second call,
// such as OnDestroy after OnDisable, do nothing.
void Graphic::Unregister() {
    if (registeredCanvas_) GraphicRegistry::UnregisterRaycastGraphicForCanvas(registeredCanvas_, this);
    registeredCanvas_ = nullptr;
}

void Graphic::OnEnable() {
    Register();
    // A copied graphic takes over colour, hit flag and material but no mesh, so this marking is
    // what gets its first mesh built.
    SetAllDirty();
}

void Graphic::OnDisable() { Unregister(); }
void Graphic::OnDestroy() { Unregister(); }

// ---- GraphicRegistry ----

void GraphicRegistry::RegisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
    if (!canvas || !graphic) return;
    auto& list = graphics_[canvas->GetInstanceID()];
    for (auto& g : list)
        if (g.get() == graphic) return;
    list.emplace_back(graphic);
}

void GraphicRegistry::UnregisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
    if (!canvas) return;
    auto it = graphics_.find(canvas->GetInstanceID());
    if (it == graphics_.end()) return;
    // Entries whose graphic is gone are swept out in the same pass.
    std::erase_if(it->second, [graphic](const Ref<Graphic>& g) { return g.raw() == graphic || !g; });
}

// Returns a copy of the list, so registering or unregistering while a caller loops does not
// disturb the loop. The pointers are known to be live only at the time of the call.
std::vector<Graphic*> GraphicRegistry::GetRaycastableGraphicsForCanvas(Canvas* canvas) {
    std::vector<Graphic*> out;
    if (!canvas) return out;
    auto it = graphics_.find(canvas->GetInstanceID());
    if (it == graphics_.end()) return out;
    for (auto& g : it->second)
        if (Graphic* p = g.get()) out.push_back(p);
    return out;
}

bool GraphicRegistry::IsRegistered(Canvas* canvas, const Graphic* graphic) {
    for (Graphic* g : GetRaycastableGraphicsForCanvas(canvas))
        if (g == graphic) return true;
    return false;
}

void GraphicRegistry::ForgetCanvas(Canvas* canvas) {
    if (canvas) graphics_.erase(canvas->GetInstanceID());
}

void GraphicRegistry::Clear() { graphics_.clear(); }

// ---- mesh effects ----

void BaseMeshEffect::OnEnable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

// Rebuild skips disabled effects, so remaking the mesh is what removes this one's changes.
void BaseMeshEffect::OnDisable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(Color c) {
    if (c == effectColor_) return;
    effectColor_ = c;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::AppendShadow(std::vector<UIVertex>& stream, std::size_t start, std::size_t end, Vector2 offset) const {
    for (std::size_t i = start; i < end; ++i) {
        // A copy, not a reference, since push_back below may move the stream's storage.
        UIVertex v = stream[i];
        v.position = v.position + Vector3(offset.x, offset.y, 0.f);
        Color32 c = Color32::From(effectColor_);
        // Multiplies the two alphas in whole numbers, rounding down: 128 over a vertex alpha of
        // 128 gives 16384 / 255 = 64.
        if (useGraphicAlpha) c.a = static_cast<std::uint8_t>(c.a * stream[i].color.a / 255);
        v.color = c;
        stream.push_back(v);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // Taken before anything is appended: it limits the copying to the original vertices and is the
    // point to rotate about. A quad's 6 vertices become 12.
    std::size_t n = stream.size();
    AppendShadow(stream, 0, n, effectDistance);
    // The shadow draws below the original: put the copy first.
    std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n), stream.end());
    vh.AddUIVertexTriangleStream(stream);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    std::size_t n = stream.size();
    Vector2 d = effectDistance;
    // Each pass copies only the first n vertices, so shadows are not shadowed again: 6 vertices
    // grow to 30. The rotation then moves the originals to the end, above all four copies.
    for (Vector2 o : {d, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}}) AppendShadow(stream, 0, n, o);
    std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n), stream.end());
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace engine::ui
