#pragma once
// Drawable UI elements as a model: colour, hit-test flag, dirty flags and the vertex stream they build. Mesh
// modifiers on the same object (gradients, shadows) change the stream after the graphic fills it. Nothing here
// draws; the renderer reads `mesh()`.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;

// A colour with 8 bits per channel. Conversion rounds to nearest, a tie going to the even neighbour.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    bool operator==(const Color32&) const = default;
};

struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;
};

// The vertices and triangles of one graphic while it is being built.
class VertexHelper {
public:
    void Clear() {
        verts_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(verts_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { verts_.push_back(v); }
    void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Four corners in order, as two triangles (0,1,2) and (2,3,0).
    void AddUIVertexQuad(const UIVertex quad[4]);
    void PopulateUIVertex(UIVertex& v, int i) const { v = verts_.at(i); }
    void SetUIVertex(const UIVertex& v, int i) { verts_.at(i) = v; }
    // The vertices of each triangle in order, shared ones repeated.
    void GetUIVertexStream(std::vector<UIVertex>& out) const;
    // Replaces the mesh by a triangle stream (three vertices a triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    const std::vector<UIVertex>& vertices() const { return verts_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> verts_;
    std::vector<int> indices_;
};

// Components change a graphic's mesh through BaseMeshEffect (a graphic looks for one before it asks each
// component for this interface).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Graphic : public Component, public IRectChangeListener {
public:
    Graphic() = default;
    Graphic(const Graphic& o);

    Color color() const { return color_; }
    void SetColor(Color c);
    // The colour with another alpha.
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on);
    const std::string& material() const { return material_; }
    void SetMaterial(std::string m);

    Canvas* canvas() const;
    RectTransform* rectTransform() const { return AsRect(transform()); }
    // Order in the hierarchy among the graphics of its canvas (higher draws above).
    int depth() const;

    // Dirty flags: the next rebuild remakes what is marked.
    void SetAllDirty();
    void SetLayoutDirty();
    void SetVerticesDirty();
    void SetMaterialDirty();
    bool layoutDirty() const { return layoutDirty_; }
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }
    // Rebuilds the marked parts now (the end-of-frame pass calls it for every marked graphic).
    void Rebuild();
    const std::vector<UIVertex>& mesh() const { return mesh_; }
    const std::vector<int>& meshIndices() const { return meshIndices_; }
    int rebuildCount() const { return rebuildCount_; }

    // True when a point in world space falls inside and the groups above let hit tests through.
    virtual bool Raycast(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    // Fills the stream; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    void Register();
    void Unregister();

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    std::string material_;
    bool layoutDirty_ = false, verticesDirty_ = false, materialDirty_ = false;
    std::vector<UIVertex> mesh_;
    std::vector<int> meshIndices_;
    int rebuildCount_ = 0;
    Canvas* registeredCanvas_ = nullptr;
};

// The hit-test registry: per canvas, the graphics that take part in raycasts.
class GraphicRegistry {
public:
    static void RegisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static void UnregisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    // Live graphics of the canvas, in registration order.
    static std::vector<Graphic*> GetRaycastableGraphicsForCanvas(Canvas* canvas);
    static bool IsRegistered(Canvas* canvas, const Graphic* graphic);
    static void ForgetCanvas(Canvas* canvas);
    static void Clear();

private:
    // Weak entries keyed by the canvas id, so a destroyed canvas or graphic is never reached.
    static inline std::map<int, std::vector<Ref<Graphic>>> graphics_;
};

// Modifies the mesh of the graphic on its object; enabling or disabling it remakes that mesh.
class BaseMeshEffect : public Component, public IMeshModifier {
public:
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    void OnEnable() override;
    void OnDisable() override;
};

// A copy of the mesh offset by a distance, in the effect colour (drop shadow).
class Shadow : public Cloneable<Shadow, BaseMeshEffect> {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c);
    Vector2 effectDistance = {1.f, -1.f};
    bool useGraphicAlpha = true;
    void ModifyMesh(VertexHelper& vh) override;

protected:
    void AppendShadow(std::vector<UIVertex>& stream, std::size_t start, std::size_t end, Vector2 offset) const;

private:
    Color effectColor_{0.f, 0.f, 0.f, 0.5f};
};

// Four shadows around the mesh.
class Outline : public Cloneable<Outline, Shadow> {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine::ui
