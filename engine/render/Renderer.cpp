/*
 * Turns a World into one FrameCommands per call of Render and hands it to the backend. Gather
 * flattens meshes and sprites into lists shared by all cameras; RenderCamera then culls, batches
 * and sorts them for its view and records passes, with the features' passes run in between through
 * command buffers. Instance data piles up in one byte stream whose offsets the draws carry, so it
 * is uploaded once, after the last camera and before Execute. Batches and sprite lists hold
 * pointers into the gathered lists, which must not change until the frame is recorded.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameValidator.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/UiDrawData.h"

namespace engine::render {

namespace {

// Per-instance data of meshes: a 3 × 4 world matrix (rows), colour, replacing vertex colour and its flag,
// emission.
struct MeshInstance {
    // The upper three rows of the world matrix; the fourth is the same for every position,
    // rotation and scale, so it is not sent. Pipeline() reads them as three Float4 attributes at
    // offsets 0, 16 and 32.
    float rows[12];
    std::uint32_t color;
    std::uint32_t overrideColor;
    // 1 when overrideColor takes the place of the vertex colour, 0 when it is to be ignored.
    float flags;
    float emission[3];
};
// The attribute offsets in Pipeline() are plain numbers that follow this layout: rows at 0, color
// at 48, overrideColor at 52, flags at 56 and emission at 60, ending at 72. Moving or adding a
// field means changing them there too.
static_assert(sizeof(MeshInstance) == 72);

struct SpriteInstance {
    float rows[12];
    std::uint32_t color;
    // The number SpriteShape() chose, kept as a float because the attribute is a Float1.
    float shape;
};
static_assert(sizeof(SpriteInstance) == 56);

struct ParticleInstance {
    float pos[3];
    float size;
    std::uint32_t color;
};
static_assert(sizeof(ParticleInstance) == 20);

struct Particle {
    Vector3 pos, vel;
    // life starts equal to maxLife and counts down by each frame's dt; their ratio drives the
    // fading and shrinking in DrawParticles.
    float life, maxLife, size;
    Color color;
};

struct Lcg {
    // A fixed seed: each renderer starts the same sequence of sparks. The state wraps modulo 2^32,
    // as the generator needs.
    std::uint32_t s = 1234u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // Drops the 8 low bits and divides the other 24 by 2^24, which a float holds exactly, so
        // the result is at least 0 and below 1. The first call makes s 3067928073 and returns
        // about 0.714.
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// One thing to draw, gathered once per frame for all cameras.
struct MeshItem {
    int mesh = -1;                    // procedural shape, or -1 with `custom`
    const Mesh* custom = nullptr;
    // Keeps the mesh alive from Gather until the list is cleared by the next one, so `custom`
    // stays usable even if the scene drops the mesh meanwhile. UploadCustom also compares it with
    // the mesh its buffers were made from.
    std::shared_ptr<Mesh> customRef;
    // Borrowed from the MeshRenderer; null draws with the lit shader. Its address is part of the
    // batch key, so two materials with equal values still give two batches.
    Material* material = nullptr;
    MeshInstance instance;
    Vector3 center;
    float radius = 1.f;
    std::uint32_t layerBit = 1;
    bool transparent = false;
};

struct SpriteItem {
    SpriteInstance instance;
    Vector3 center;
    float radius;
    std::uint32_t layerBit;
    bool overlay;
};

// Element (r, c) lands at r * 4 + c, which puts the translation in rows[3], rows[7] and rows[11].
void Rows(const Matrix4& m, float* rows) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m.at(r, c);
}

// Picks the shape by the first word found in the sprite's name, so the order of the tests decides:
// "CircleGlow" gives 1 and "SoftShadow" gives 2. Case matters, and some words are tried only with
// a capital. A name with none of them gives 0.
int SpriteShape(const std::string& name) {
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("Ring") || has("ring")) return 5;
    if (has("Circle") || has("circle") || has("Dot")) return 1;
    if (has("Glow") || has("glow") || has("Soft") || has("Light")) return 2;
    if (has("Gradient") || has("gradient") || has("Shadow") || has("Fade")) return 3;
    if (has("Heart") || has("heart")) return 4;
    return 0;
}

// Items that agree on all of these can share one instanced draw: same geometry, same material
// values, same blend variant. Colour, emission and transform differ per instance and so stay out
// of the key.
struct BatchKey {
    int mesh;
    const Mesh* custom;
    const Material* material;
    bool transparent;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        std::size_t h = std::hash<int>()(k.mesh);
        h = h * 31 + std::hash<const void*>()(k.custom);
        h = h * 31 + std::hash<const void*>()(k.material);
        // Doubling leaves the lowest bit free for the flag, so the opaque and the blended batch of
        // one mesh and material hash differently.
        return h * 2 + (k.transparent ? 1 : 0);
    }
};

struct Batch {
    BatchKey key;
    const MeshItem* first = nullptr;
    // The pointers lead into Impl::items; DrawBatch sorts these pairs and copies the instances out
    // in that order.
    std::vector<std::pair<float, const MeshInstance*>> instances;  // view depth, instance
    float sortDepth = 0.f;
};

struct CameraSetup {
    Matrix4 view, proj, viewProj;
    Vector3 position, right, up;
    Color fogColor, skyTop;
    float fogDensity = 0.f;
    float nearZ = 0.1f, farZ = 200.f;
    // Half the height and width of the view at depth 1; times a depth they give the view's half
    // size there, which is what Visible() compares with.
    float tanHalfY = 0.5f, tanHalfX = 0.5f;
    std::uint32_t mask = ~0u;
    int width = 1, height = 1;
};

// A cheap sphere test in view space, where z grows away from the camera. It leans towards keeping
// an object, as a needless draw costs little while a missing one shows.
bool Visible(const CameraSetup& c, Vector3 center, float radius) {
    Vector3 v = c.view.MultiplyPoint(center);
    if (v.z + radius < c.nearZ || v.z - radius > c.farZ) return false;
    // A sphere whose centre is behind the camera may still reach past the near plane; a negative z
    // would give the view a negative half width.
    const float z = std::max(v.z, 0.f);
    // The side planes are slanted, so the bare radius would cut too early; at a half angle of 45
    // degrees the exact factor is 1.414. With z = 10, tanHalfX = 1 and radius 1, a centre at x =
    // 11.4 is kept (9.9 <= 10) and one at x = 12 is dropped (10.5 > 10).
    if (std::abs(v.x) - radius * 1.5f > z * c.tanHalfX) return false;
    if (std::abs(v.y) - radius * 1.5f > z * c.tanHalfY) return false;
    return true;
}

}  // namespace

struct Renderer::Impl {
    explicit Impl(RenderBackend& b) : backend(b) {}

    RenderBackend& backend;
    // Set by the Renderer's constructor before anything is drawn; RenderCamera needs it to run
    // command buffers and to make the render context.
    Renderer* self = nullptr;
    std::vector<std::unique_ptr<ScriptableRendererFeature>> features;
    ScriptableRenderer scriptable;
    UiSource uiSource;

    FrameCommands frame;
    std::vector<std::string> errors;
    // Messages already written to the log, so that a fault repeated every frame is logged once;
    // `errors` still gets it each time.
    std::set<std::string> logged;
    std::vector<TraceEntry> trace;

    // Static geometry of every procedural shape.
    BufferHandle meshVertices, meshIndices;
    // Everything per instance of the frame, in one stream.
    BufferHandle instanceBuffer;
    // Filled while the frame is recorded and uploaded in one go by Render. Draws refer to it by
    // byte offset, so it may be reallocated freely as it grows.
    std::vector<std::uint8_t> instanceBytes;

    // Keyed by shader name id and variant. Failed builds are kept as well, as invalid handles.
    std::unordered_map<std::uint64_t, PipelineHandle> pipelines;
    TextureHandle black, white;

    struct CustomMesh {
        // Weak, so the cache does not keep a mesh alive; it also tells a new mesh at a reused
        // address from the one these buffers were made for.
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = ~0ull;
        BufferHandle vertices, indices;
        std::uint32_t indexCount = 0;
        // Set by UploadCustom when a draw asks for the mesh, and taken back by SweepCustomMeshes
        // at the end of each frame.
        bool used = false;
    };
    std::unordered_map<const Mesh*, CustomMesh> customMeshes;
    std::vector<MeshVertex> scratchVertices;

    struct SceneTexture {
        // The map's key is a bare address, which a later texture may get again; an expired
        // reference here marks the entry as stale.
        std::weak_ptr<RenderTexture> texture;
        TextureHandle handle;
    };
    std::unordered_map<const RenderTexture*, SceneTexture> sceneTextures;

    struct PooledTarget {
        TextureHandle handle;
        int width, height;
        Filter filter;
        // True while a command buffer or the main camera holds the target. Whatever is still held
        // at the end of the frame is taken back by AgePool.
        bool inUse = false;
        int idleFrames = 0;
    };
    std::vector<PooledTarget> pool;
    std::unordered_map<NameId, TextureHandle> frameTextures;  // temporaries and globals set by command buffers
    // Temporaries not yet released, by name. They are in frameTextures too, but a later
    // SetGlobalTexture may replace the entry there, and this one still knows which target to give
    // back.
    std::unordered_map<NameId, TextureHandle> temporaries;
    // Ids of the pooled targets handed out this frame, including those released since; Render lets
    // the validator ask about them.
    std::set<std::uint32_t> frameLocal;
    // What RenderTargetIdentifier::CameraTarget stands for. It is set only around the main
    // camera's drawing and is empty between frames.
    TextureHandle cameraTarget;
    TextureHandle drawingInto;  // the target of the camera being drawn
    TextureHandle frameTex;  // the frame texture this frame draws into
    int frameW = 0, frameH = 0;
    // Frames take turns between two textures when alternating (one can be shown while the next is drawn);
    // otherwise only the first is used.
    TextureHandle frameTargets[2];
    int shownFrame = 0;  // the texture holding the last frame drawn
    bool alternate = false;
    bool keepFrameTexture = false;
    bool frameOnScreen = false;  // the last frame went straight into the screen, not into frameTex
    float renderScale = 1.f;

    // Particles live in world space, apart from their emitters, so a burst outlives a pooled note.
    struct Emitter {
        // Expires with the particle system, so a new one at the same address is not mistaken for
        // the old one with its old play count.
        std::weak_ptr<void> alive;
        int playCount = 0;
    };
    std::unordered_map<const ParticleSystem*, Emitter> emitters;
    std::vector<Particle> particles;
    Lcg rng;

    // Filled by Gather and then left alone: batches keep pointers to elements, which growth would
    // break. This and the lists below are members so that their memory is reused from frame to
    // frame.
    std::vector<MeshItem> items;
    std::vector<SpriteItem> sprites;
    std::vector<Batch> batches;
    std::vector<Batch*> batchOrder;
    std::vector<std::pair<float, const SpriteInstance*>> visibleSprites;
    std::vector<SpriteInstance> spriteData;
    std::vector<ParticleInstance> particleData;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;

    // UI.
    BufferHandle uiVertices, uiIndices;
    struct UiTexture {
        TextureHandle handle;
        // The version of the pixels last sent; DrawUi uploads again only when the image brings
        // another one.
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::uint32_t, UiTexture> uiTextures;
    std::vector<std::pair<std::uint32_t, TextureHandle>> uiPictures;
    std::int64_t frameNumber = 0;

    // The message can be read through lastErrors() until the next Render clears the list. It goes
    // to the log the first time only, and no more than 64 different messages are logged in the
    // renderer's life, so texts that change each frame can't flood it.
    void Note(const std::string& e) {
        errors.push_back(e);
        if (logged.size() < 64 && logged.insert(e).second) engine::Log::Error("[Renderer] " + e);
    }

    // Everything here lasts as long as the renderer. The shape indices are absolute vertex
    // numbers, so the two lists go up as they are and a draw picks its shape by firstIndex and
    // count alone.
    void Init() {
        const ProceduralMeshes& meshes = ProceduralMeshes::Get();
        meshVertices = backend.CreateBuffer({BufferKind::Vertex, BufferUsage::Static,
                                             meshes.vertices().size() * sizeof(MeshVertex), "procedural vertices"},
                                            meshes.vertices().data());
        meshIndices = backend.CreateBuffer({BufferKind::Index, BufferUsage::Static,
                                            meshes.indices().size() * sizeof(std::uint32_t), "procedural indices"},
                                           meshes.indices().data());
        // Starting sizes only: UpdateBuffer grows a dynamic buffer. 64 KB hold 910 mesh instances
        // of 72 bytes.
        instanceBuffer = backend.CreateBuffer({BufferKind::Vertex, BufferUsage::Dynamic, 64 * 1024, "instances"});
        uiVertices = backend.CreateBuffer({BufferKind::Vertex, BufferUsage::Dynamic, 64 * 1024, "ui vertices"});
        uiIndices = backend.CreateBuffer({BufferKind::Index, BufferUsage::Dynamic, 32 * 1024, "ui indices"});
        const std::uint8_t blackPixel[4] = {0, 0, 0, 255}, whitePixel[4] = {255, 255, 255, 255};
        black = backend.CreateTexture({1, 1, Filter::Nearest, Wrap::Clamp, false, "black"}, blackPixel);
        white = backend.CreateTexture({1, 1, Filter::Nearest, Wrap::Clamp, false, "white"}, whitePixel);
    }

    // Pipelines by shader and variant (meshes: 0 opaque, 1 blended).
    PipelineHandle Pipeline(const ShaderDef& def, int variant) {
        // The variant takes the low 8 bits, so it has to stay below 256. Name id 5 with variant 1
        // gives 5 * 256 + 1 = 1281.
        const std::uint64_t key = (static_cast<std::uint64_t>(InternName(def.name)) << 8) | static_cast<std::uint64_t>(variant);
        auto it = pipelines.find(key);
        if (it != pipelines.end()) return it->second;
        PipelineDesc d;
        d.label = def.name;
        d.vertexSource = def.vertexSource;
        d.fragmentSource = def.fragmentSource;
        switch (def.kind) {
            case ShaderKind::Mesh:
                // Each entry is location, format, buffer and byte offset. Buffer 0 is MeshVertex,
                // one step per vertex; buffer 1 is MeshInstance, one step per instance. The
                // locations have to agree with the shaders' inputs.
                d.attributes = {{0, VertexFormat::Float3, 0, 0},   {1, VertexFormat::Float3, 0, 12},
                                {2, VertexFormat::UByte4Norm, 0, 24}, {3, VertexFormat::Float1, 0, 28},
                                {4, VertexFormat::Float4, 1, 0},   {5, VertexFormat::Float4, 1, 16},
                                {6, VertexFormat::Float4, 1, 32},  {7, VertexFormat::UByte4Norm, 1, 48},
                                {8, VertexFormat::UByte4Norm, 1, 52}, {9, VertexFormat::Float1, 1, 56},
                                {10, VertexFormat::Float3, 1, 60}};
                d.vertexStride = sizeof(MeshVertex);
                d.instanceStride = sizeof(MeshInstance);
                d.indexed = true;
                d.depthTest = true;
                // Blended surfaces test against the opaque scene but leave the depth as it is, so
                // one of them does not hide another drawn after it.
                d.depthWrite = variant == 0;
                d.blend = variant == 0 ? BlendMode::Opaque : BlendMode::Alpha;
                break;
            // No attributes at all: the three vertices of the sky are told apart in the shader by
            // their number.
            case ShaderKind::Sky:
                d.depthTest = true;
                d.depthWrite = false;
                break;
            case ShaderKind::Particle:
                // Everything steps per instance, none per vertex; the four corners of the strip
                // come from the vertex number.
                d.attributes = {{0, VertexFormat::Float3, 1, 0}, {1, VertexFormat::Float1, 1, 12},
                                {2, VertexFormat::UByte4Norm, 1, 16}};
                d.instanceStride = sizeof(ParticleInstance);
                d.primitive = Primitive::TriangleStrip;
                d.depthTest = true;
                d.blend = BlendMode::Additive;
                break;
            case ShaderKind::Sprite:
                d.attributes = {{0, VertexFormat::Float4, 1, 0}, {1, VertexFormat::Float4, 1, 16},
                                {2, VertexFormat::Float4, 1, 32}, {3, VertexFormat::UByte4Norm, 1, 48},
                                {4, VertexFormat::Float1, 1, 52}};
                d.instanceStride = sizeof(SpriteInstance);
                d.primitive = Primitive::TriangleStrip;
                // Variant 1: overlay sprites, which the scene's depth does not hide.
                d.depthTest = variant == 0;
                d.blend = BlendMode::Alpha;
                break;
            case ShaderKind::FullScreen: break;
            case ShaderKind::Ui:
                d.attributes = {{0, VertexFormat::Float2, 0, 0}, {1, VertexFormat::Float2, 0, 8},
                                {2, VertexFormat::UByte4Norm, 0, 16}};
                d.vertexStride = sizeof(ui::UiVertex);
                d.indexed = true;
                d.blend = BlendMode::Premultiplied;
                break;
        }
        PipelineHandle h = backend.CreatePipeline(d);
        if (!h) Note("shader \"" + def.name + "\" did not build: " + backend.TakeErrors());
        // A failed build is stored too, so a broken shader is reported once and its draws are left
        // out from then on, instead of being compiled again every frame.
        pipelines.emplace(key, h);
        return h;
    }

    // Pooled render targets, by size and filter; free after a few idle frames.
    TextureHandle AcquireTarget(int w, int h, Filter filter) {
        for (PooledTarget& t : pool)
            if (!t.inUse && t.width == w && t.height == h && t.filter == filter) {
                t.inUse = true;
                t.idleFrames = 0;
                // Needed for a reused target as much as for a new one, since the set is emptied at
                // the start of every frame.
                frameLocal.insert(t.handle.id);
                return t.handle;
            }
        PooledTarget t{backend.CreateTexture({w, h, filter, Wrap::Clamp, true, "pooled target"}), w, h, filter, true, 0};
        // A failed target is not put in the pool. Callers get an empty handle and must check it.
        if (!t.handle) {
            Note("no render target of " + std::to_string(w) + " x " + std::to_string(h));
            return {};
        }
        pool.push_back(t);
        frameLocal.insert(t.handle.id);
        return t.handle;
    }
    // Makes the target free at once, so a later request in the same frame may get it. That works
    // because passes run in the order they were recorded: the earlier user is done before the next
    // one draws.
    void ReleaseTarget(TextureHandle h) {
        for (PooledTarget& t : pool)
            if (t.handle == h) t.inUse = false;
    }
    // Runs after Execute, when no recorded command needs the targets any more. A target used this
    // frame is only marked free or starts counting; one that goes unused for more than 30 frames
    // is destroyed.
    void AgePool() {
        for (PooledTarget& t : pool) {
            if (t.inUse) {
                t.inUse = false;
                continue;
            }
            if (++t.idleFrames > 30) {
                backend.DestroyTexture(t.handle);
                t.handle = {};
            }
        }
        pool.erase(std::remove_if(pool.begin(), pool.end(), [](const PooledTarget& t) { return !t.handle; }), pool.end());
    }

    // Gives the GPU texture of a scene texture, making it on first use. A null pointer gives an
    // empty handle.
    TextureHandle SceneTextureFor(const std::shared_ptr<RenderTexture>& t) {
        if (!t) return {};
        auto it = sceneTextures.find(t.get());
        if (it != sceneTextures.end() && !it->second.texture.expired()) return it->second.handle;
        // The address is known but its texture has died, so another object now lives there. The
        // old GPU texture may have a different size or filter and can't be passed on.
        if (it != sceneTextures.end()) {
            backend.DestroyTexture(it->second.handle);
            sceneTextures.erase(it);
        }
        // A side of zero or less becomes 1, so that there is something to create.
        TextureHandle h = backend.CreateTexture(
            {std::max(1, t->width()), std::max(1, t->height()), t->filter(), Wrap::Clamp, true, t->name});
        sceneTextures[t.get()] = {t, h};
        return h;
    }
    // Frees the GPU textures of scene textures that are gone. Render calls it before recording, so
    // no command of the new frame can name a handle freed here.
    void SweepSceneTextures() {
        for (auto it = sceneTextures.begin(); it != sceneTextures.end();) {
            if (it->second.texture.expired()) {
                backend.DestroyTexture(it->second.handle);
                it = sceneTextures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Finds the handle behind a name in a command buffer. What this frame's command buffers set
    // wins over a global of the same name; an empty handle means there is no such texture, which
    // callers have to check.
    TextureHandle Resolve(const RenderTargetIdentifier& id) {
        switch (id.kind) {
            case RenderTargetIdentifier::Kind::CameraTarget: return cameraTarget;
            case RenderTargetIdentifier::Kind::Named: {
                auto it = frameTextures.find(id.name);
                if (it != frameTextures.end()) return it->second;
                return SceneTextureFor(Shader::GetGlobalTexture(static_cast<int>(id.name)));
            }
            case RenderTargetIdentifier::Kind::Texture: return SceneTextureFor(id.texture);
            default: return {};
        }
    }
    std::string TraceName(const RenderTargetIdentifier& id) const {
        switch (id.kind) {
            case RenderTargetIdentifier::Kind::CameraTarget: return "CameraTarget";
            case RenderTargetIdentifier::Kind::Named: return NameOf(id.name);
            case RenderTargetIdentifier::Kind::Texture: return "RenderTexture";
            default: return "none";
        }
    }

    // A sampler's texture: the material's, else what command buffers set this frame, else the global one.
    TextureHandle SamplerTexture(NameId sampler, const Material* material) {
        // A material that has the slot but holds null in it falls through to the other sources, as
        // if it had no such texture.
        if (material)
            if (const auto* t = material->FindTexture(sampler); t && *t) return SceneTextureFor(*t);
        auto it = frameTextures.find(sampler);
        if (it != frameTextures.end()) return it->second;
        if (auto g = Shader::GetGlobalTexture(static_cast<int>(sampler))) return SceneTextureFor(g);
        // An unset sampler reads black rather than whatever texture happens to be bound.
        return black;
    }
    // Records every property the shader declares for the draw added last. The material's value
    // wins, then the global one, then the shader's fallback, so no uniform keeps the value of an
    // earlier draw.
    void AddProperties(const ShaderDef& def, const Material* material) {
        for (const ShaderProperty& p : def.properties) {
            NameId id = InternName(p.name);
            const Vector4* v = material ? material->FindValue(id) : nullptr;
            if (!v) v = Shader::FindGlobal(id);
            Vector4 value = v ? *v : p.fallback;
            float f[4] = {value.x, value.y, value.z, value.w};
            frame.AddUniform(id, p.type == UniformType::Float ? UniformType::Float : UniformType::Vec4, f,
                             p.type == UniformType::Float ? 1 : 4);
        }
    }

    // --- gathering ---------------------------------------------------------------------------------------

    void Gather(World& world) {
        items.clear();
        sprites.clear();
        const ProceduralMeshes& shapes = ProceduralMeshes::Get();
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
            if (!r->enabled()) continue;
            Transform* t = r->transform();
            const Matrix4 world4 = Matrix4::TRS(t->position(), t->rotation(), t->lossyScale());
            const Vector3 s = t->lossyScale();
            // The largest axis scales the bounding sphere, so it still encloses a mesh stretched
            // in one direction: a scale of (1, 3, 1) triples the radius.
            const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            Color color = r->color;
            Color emission = r->emission;
            if (r->material) {
                Color mc = r->material->GetColor("_Color", Color::White());
                // Colours multiply and emissions add. A renderer of (1, 0, 0, 0.5) with a material
                // of (0.5, 1, 1, 1) comes out as (0.5, 0, 0, 0.5).
                color = {color.r * mc.r, color.g * mc.g, color.b * mc.b, color.a * mc.a};
                Color me = r->material->GetColor("_EmissionColor", Color::Clear());
                emission = {emission.r + me.r, emission.g + me.g, emission.b + me.b, emission.a};
            }
            // An object faded out completely is skipped, unless it emits light: then it still
            // shows and is drawn.
            if (color.a <= 0.f && emission.r <= 0.f && emission.g <= 0.f && emission.b <= 0.f) continue;
            MeshItem item;
            item.material = r->material.get();
            // The mask keeps the shift within the 32 bits of a camera's culling mask.
            item.layerBit = 1u << (r->gameObject()->layer() & 31);
            // A cut-out stays opaque: its alpha is a cut-off, not a blend.
            item.transparent = color.a < 0.999f && !(r->material && r->material->shader == kAlphaCutoutShader);
            item.instance.color = PackColor(color);
            item.instance.overrideColor = 0;
            item.instance.flags = 0.f;
            item.instance.emission[0] = emission.r;
            item.instance.emission[1] = emission.g;
            item.instance.emission[2] = emission.b;
            if (r->additionalVertexStreams && !r->additionalVertexStreams->colors.empty()) {
                // Only the first colour of the stream is used, for the whole mesh. That way
                // objects with different stream colours still share one instanced draw.
                item.instance.overrideColor = PackColor(r->additionalVertexStreams->colors.front());
                item.instance.flags = 1.f;
            }
            Rows(world4, item.instance.rows);
            MeshRange range;
            if (r->customMesh) {
                // Called before the lists are read; a mesh that is still empty afterwards is left
                // out, which also keeps the bounds below from staying at their extreme starting
                // values.
                r->customMesh->Ready();
                if (r->customMesh->indices.empty() || r->customMesh->vertices.empty()) continue;
                item.custom = r->customMesh.get();
                item.customRef = r->customMesh;
                Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
                for (const Vector3& p : r->customMesh->vertices) {
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                }
                // The sphere around the bounding box: a box of 2 x 2 x 1 has a diagonal of 3,
                // hence a radius of 1.5. It is worked out anew each frame, so changed vertices
                // need no notice.
                range.center = (lo + hi) * 0.5f;
                range.radius = (hi - lo).Magnitude() * 0.5f;
            } else {
                item.mesh = shapes.Find(r->mesh);
                // An unknown shape name shows as a cube instead of vanishing.
                if (item.mesh < 0) item.mesh = shapes.cube();
                range = shapes.range(item.mesh);
            }
            item.center = world4.MultiplyPoint(range.center);
            item.radius = range.radius * scale;
            items.push_back(item);

            if (r->mesh == "NoteDisc" && !r->customMesh) {
                // The direction mark and the count-down number are their own shapes, in front of the disc.
                Color markColor{1.f, 1.f, 1.f, color.a};
                MeshItem part = item;
                // The parts of a note drop its material and so use the lit shader in plain white,
                // but keep the note's alpha, emission, layer and bounds, and so fade and get
                // culled along with it.
                part.material = nullptr;
                part.instance.color = PackColor(markColor);
                part.instance.flags = 0.f;
                // The angle of the mark in degrees; a value below -360 means no mark.
                if (r->shapeParam0 >= -360.f) {
                    part.mesh = shapes.noteMark();
                    // The turn stands to the right of the world matrix, so it happens in the
                    // note's own space, about the axis the disc faces along.
                    Matrix4 m = world4 * Matrix4::TRS({}, Quaternion::AngleAxis(r->shapeParam0, Vector3::Forward()),
                                                      Vector3::One());
                    Rows(m, part.instance.rows);
                    items.push_back(part);
                }
                // Rounded to the nearest whole number: 2.6 shows 3, while 0.4 becomes 0 and shows
                // nothing. Anything above 999 shows as 999.
                int number = static_cast<int>(std::lround(r->shapeParam1));
                if (number > 0) {
                    std::string digits = std::to_string(std::min(number, 999));
                    const float advance = 0.3f;
                    // Centres the row of digits on the note. "42" starts at -0.15 and puts its
                    // digits at -0.15 and 0.15; "123" puts them at -0.3, 0 and 0.3.
                    float x0 = -advance * 0.5f * static_cast<float>(digits.size() - 1);
                    for (std::size_t i = 0; i < digits.size(); ++i) {
                        part.mesh = shapes.digit(digits[i] - '0');
                        Matrix4 m = world4 * Matrix4::TRS({x0 + advance * static_cast<float>(i), 0.f, 0.f},
                                                          Quaternion::Identity(), Vector3::One());
                        Rows(m, part.instance.rows);
                        items.push_back(part);
                    }
                }
            }
        }
        for (SpriteRenderer* s : world.FindObjectsOfType<SpriteRenderer>()) {
            if (!s->enabled() || s->color.a <= 0.f) continue;
            Transform* t = s->transform();
            const Vector3 sc = t->lossyScale();
            const Matrix4 m = Matrix4::TRS(t->position(), t->rotation(), sc);
            SpriteItem item;
            Rows(m, item.instance.rows);
            item.instance.color = PackColor(s->color);
            item.instance.shape = static_cast<float>(SpriteShape(s->sprite));
            item.center = t->position();
            // Sprites are flat, so the scale along z does not count.
            item.radius = 0.75f * std::max(std::abs(sc.x), std::abs(sc.y));
            item.layerBit = 1u << (s->gameObject()->layer() & 31);
            item.overlay = s->overlay;
            sprites.push_back(item);
        }
    }

    // Moves the particles one step for the whole frame, before any camera draws, so every view
    // shows the same moment.
    void SimulateParticles(World& world) {
        // After a long stall the sparks move on by at most 0.1 instead of leaping away.
        const float dt = std::clamp(engine::Time::deltaTime(), 0.f, 0.1f);
        for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
            auto [it, fresh] = emitters.try_emplace(ps);
            Emitter& e = it->second;
            if (fresh || e.alive.expired()) {
                e.alive = ps->LifeToken();
                // A system met for the first time counts as never played, so one that has already
                // been started gets its burst now.
                e.playCount = 0;
            }
            // Compares counters instead of waiting for a call, so a system played several times
            // between two frames gives a single burst.
            if (ps->playCount() > e.playCount) {
                e.playCount = ps->playCount();
                Burst(*ps);
            }
        }
        for (auto it = emitters.begin(); it != emitters.end();)
            it = it->second.alive.expired() ? emitters.erase(it) : std::next(it);
        // The position moves by the old velocity before gravity and drag change it. At the largest
        // dt of 0.1 the drag factor is 1 - 0.18 = 0.82, so drag slows a spark but can't turn it
        // round.
        for (Particle& p : particles) {
            p.pos += p.vel * dt;
            p.vel.y -= 2.5f * dt;
            p.vel *= std::max(0.f, 1.f - 1.8f * dt);
            p.life -= dt;
        }
        particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.life <= 0.f; }),
                        particles.end());
    }
    void Burst(ParticleSystem& ps) {
        // A few small sparks of the start colour, flying out of the emitter.
        constexpr int kBurst = 12;
        constexpr std::size_t kMaxParticles = 3000;
        const Vector3 at = ps.transform()->position();
        const Vector3 s = ps.transform()->lossyScale();
        // The mean of the three scales, at least 0.2, so that a nearly flattened emitter still
        // throws visible sparks.
        const float scale = std::max(0.2f, (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.f);
        // At the limit the burst is cut short and the particles already flying stay.
        for (int i = 0; i < kBurst && particles.size() < kMaxParticles; ++i) {
            // Downward directions reach only -0.6 before normalizing, so more sparks rise than
            // fall; the constant 0.8 added to the velocity lifts them further.
            Vector3 dir{rng.Range(-1.f, 1.f), rng.Range(-0.6f, 1.f), rng.Range(-1.f, 1.f)};
            dir = dir.Normalized();
            Particle p;
            p.pos = at;
            p.vel = dir * (rng.Range(2.f, 4.5f) * scale) + Vector3{0, 0.8f, 0};
            p.maxLife = p.life = rng.Range(0.35f, 0.7f);
            p.size = rng.Range(0.05f, 0.1f) * scale;
            p.color = ps.startColor;
            particles.push_back(p);
        }
    }

    // --- drawing -----------------------------------------------------------------------------------------

    template <class T>
    std::uint32_t AppendInstances(const T* data, std::size_t count) {
        // Rounds the start up to a multiple of 16: after 72 bytes the next block begins at (72 +
        // 15) & ~15 = 80. The offset is returned for the draw, as the bytes themselves may still
        // move.
        std::size_t offset = (instanceBytes.size() + 15) & ~std::size_t(15);
        instanceBytes.resize(offset + count * sizeof(T));
        std::memcpy(instanceBytes.data() + offset, data, count * sizeof(T));
        return static_cast<std::uint32_t>(offset);
    }

    CameraSetup SetupCamera(const Camera& cam, int w, int h) {
        CameraSetup c;
        Transform* t = cam.transform();
        c.position = t->position();
        Quaternion q = t->rotation();
        c.right = q * Vector3::Right();
        c.up = q * Vector3::Up();
        c.view = Matrix4::View(c.position, q);
        c.width = std::max(1, w);
        c.height = std::max(1, h);
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        c.nearZ = std::max(0.001f, cam.nearClipPlane);
        // Keeps the far plane beyond the near one; equal planes would make the projection divide
        // by zero.
        c.farZ = std::max(c.nearZ + 0.01f, cam.farClipPlane);
        const float fov = std::clamp(cam.fieldOfView, 1.f, 179.f);
        c.proj = Matrix4::Perspective(fov, aspect, c.nearZ, c.farZ);
        c.viewProj = c.proj * c.view;
        // The field of view is the full vertical angle in degrees, so pi / 360 halves it and turns
        // it to radians. 60 degrees give tan(30°) = 0.577, and at an aspect of 16:9 a tanHalfX of
        // 1.026.
        c.tanHalfY = std::tan(fov * 3.14159265f / 360.f);
        c.tanHalfX = c.tanHalfY * aspect;
        c.fogColor = cam.horizonColor;
        c.skyTop = cam.backgroundColor;
        c.fogDensity = std::max(0.f, cam.fogDensity);
        c.mask = cam.cullingMask;
        return c;
    }

    // Like every AddUniform and AddTexture here, this belongs to the draw added last, so AddDraw
    // has to come first.
    void AddSceneUniforms(const CameraSetup& c) {
        frame.AddUniform(InternName("uViewProj"), UniformType::Mat4, c.viewProj.m, 16);
        frame.AddUniform(InternName("uCameraPos"), c.position);
        frame.AddUniform(InternName("uFogColor"), c.fogColor);
        frame.AddUniform(InternName("uFogDensity"), c.fogDensity);
        frame.AddUniform(InternName("uScreenSize"), Vector2{static_cast<float>(c.width), static_cast<float>(c.height)});
    }

    // Groups the items this camera sees into instanced draws. It runs once per camera and replaces
    // the batches of the one before, whose draws are recorded by then.
    void BuildBatches(const CameraSetup& c) {
        batches.clear();
        batchIndex.clear();
        for (const MeshItem& item : items) {
            if (!(item.layerBit & c.mask) || !Visible(c, item.center, item.radius)) continue;
            const float depth = c.view.MultiplyPoint(item.center).z;
            BatchKey key{item.mesh, item.custom, item.material, item.transparent};
            // The map stores an index and not a pointer, because `batches` may move while it
            // grows. The index is the place the new batch is about to take.
            auto [it, fresh] = batchIndex.try_emplace(key, batches.size());
            if (fresh) {
                batches.push_back({key, &item, {}, depth});
            }
            Batch& b = batches[it->second];
            b.instances.emplace_back(depth, &item.instance);
            // Blended batches keep their farthest depth and opaque ones their nearest, matching
            // the back-to-front and front-to-back orders RenderCamera sorts them into.
            b.sortDepth = item.transparent ? std::max(b.sortDepth, depth) : std::min(b.sortDepth, depth);
        }
    }

    // Records one batch as one instanced draw. Each early return comes before AddDraw, so a batch
    // that can't be drawn leaves no half-described draw behind, at most some unused instance
    // bytes.
    void DrawBatch(Batch& b, const CameraSetup& c) {
        const ShaderDef* def = b.first->material ? FindShader(b.first->material->shader) : nullptr;
        // A material without a known shader, or with one not meant for meshes, falls back to the
        // lit shader, because the vertex layout below fits mesh shaders only.
        if (!def || def->kind != ShaderKind::Mesh) def = FindShader(kLitShader);
        PipelineHandle pipe = Pipeline(*def, b.key.transparent ? 1 : 0);
        if (!pipe) return;
        auto& sorted = b.instances;
        // Blending depends on order, so far instances go first. Opaque ones go near to far, which
        // lets the depth test reject hidden pixels early.
        if (b.key.transparent)
            std::sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) { return x.first > y.first; });
        else
            std::sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) { return x.first < y.first; });
        // Same layout as AppendInstances, but the instances are scattered over `items` and are
        // copied one at a time in sorted order.
        std::size_t offset = (instanceBytes.size() + 15) & ~std::size_t(15);
        instanceBytes.resize(offset + sorted.size() * sizeof(MeshInstance));
        for (std::size_t i = 0; i < sorted.size(); ++i)
            std::memcpy(instanceBytes.data() + offset + i * sizeof(MeshInstance), sorted[i].second, sizeof(MeshInstance));

        DrawCommand d;
        d.pipeline = pipe;
        d.instanceBuffer = instanceBuffer;
        d.instanceOffset = static_cast<std::uint32_t>(offset);
        d.instanceCount = static_cast<std::uint32_t>(sorted.size());
        if (b.key.custom) {
            const CustomMesh* cm = UploadCustom(*b.first);
            if (!cm) return;
            d.vertexBuffer = cm->vertices;
            d.indexBuffer = cm->indices;
            d.firstIndex = 0;
            d.count = cm->indexCount;
            d.tag = InternName("CustomMesh");
        } else {
            const MeshRange& r = ProceduralMeshes::Get().range(b.key.mesh);
            d.vertexBuffer = meshVertices;
            d.indexBuffer = meshIndices;
            d.firstIndex = r.firstIndex;
            d.count = r.indexCount;
            d.tag = InternName(ProceduralMeshes::Get().name(b.key.mesh));
        }
        // A surface that shows the picture it is drawn into (a mirror seen by its own reflection camera) is
        // left out of that picture.
        std::array<TextureHandle, 4> textures{};
        for (std::size_t i = 0; i < def->samplers.size() && i < textures.size(); ++i) {
            textures[i] = SamplerTexture(InternName(def->samplers[i]), b.first->material);
            // Reading and writing one texture in the same pass is undefined in GL, so the whole
            // batch is skipped for this camera; other cameras still draw it.
            if (textures[i] == drawingInto) return;
        }
        frame.AddDraw(d);
        AddSceneUniforms(c);
        AddProperties(*def, b.first->material);
        for (std::size_t i = 0; i < def->samplers.size() && i < textures.size(); ++i)
            frame.AddTexture(InternName(def->samplers[i]), textures[i]);
    }

    const CustomMesh* UploadCustom(const MeshItem& item) {
        CustomMesh& cm = customMeshes[item.custom];
        cm.used = true;
        const Mesh& m = *item.custom;
        // The buffers are kept while both the mesh object and its version are the same. Code that
        // edits a mesh in place therefore has to change its version, or the old shape stays on
        // screen.
        if (cm.mesh.lock() == item.customRef && cm.version == m.version && cm.vertices) return &cm;
        cm.mesh = item.customRef;
        cm.version = m.version;
        scratchVertices.resize(m.vertices.size());
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const Vector3& p = m.vertices[i];
            // Vertices beyond the end of the colour list are white.
            Color col = i < m.colors.size() ? m.colors[i] : Color::White();
            // A zero normal marks the vertex as unlit, so custom meshes show their colours without
            // shading, with a glow of 0.35.
            scratchVertices[i] = {p.x, p.y, p.z, 0.f, 0.f, 0.f, PackColor(col), 0.35f};
        }
        std::vector<std::uint32_t> idx;
        idx.reserve(m.indices.size());
        for (std::uint32_t i : m.indices)
            if (i < m.vertices.size()) idx.push_back(i);
        // Cuts an unfinished triangle at the end: 8 indices become 6.
        idx.resize(idx.size() - idx.size() % 3);
        const std::size_t vBytes = scratchVertices.size() * sizeof(MeshVertex);
        const std::size_t iBytes = idx.size() * sizeof(std::uint32_t);
        if (!cm.vertices) cm.vertices = backend.CreateBuffer({BufferKind::Vertex, BufferUsage::Dynamic, vBytes, "custom mesh"});
        if (!cm.indices) cm.indices = backend.CreateBuffer({BufferKind::Index, BufferUsage::Dynamic, iBytes, "custom mesh"});
        backend.UpdateBuffer(cm.vertices, scratchVertices.data(), vBytes);
        backend.UpdateBuffer(cm.indices, idx.data(), iBytes);
        cm.indexCount = static_cast<std::uint32_t>(idx.size());
        return cm.indexCount ? &cm : nullptr;
    }
    // Drops the buffers of meshes that no draw asked for this frame. A mesh out of every camera's
    // view loses them too and is uploaded again when it comes back. It has to run after Execute,
    // whose draws name these buffers.
    void SweepCustomMeshes() {
        for (auto it = customMeshes.begin(); it != customMeshes.end();) {
            if (!it->second.used || it->second.mesh.expired()) {
                backend.DestroyBuffer(it->second.vertices);
                backend.DestroyBuffer(it->second.indices);
                it = customMeshes.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }

    // Drawn after the opaque meshes with the depth test on, so it fills just the pixels they left.
    // The inverse of the view-projection matrix lets the shader find the direction each pixel
    // looks in.
    void DrawSky(const CameraSetup& c) {
        PipelineHandle pipe = Pipeline(*FindShader(kSkyShader), 0);
        if (!pipe) return;
        DrawCommand d;
        d.pipeline = pipe;
        d.count = 3;
        d.tag = InternName("Sky");
        frame.AddDraw(d);
        Matrix4 inv = c.viewProj.Inverse();
        frame.AddUniform(InternName("uInvViewProj"), UniformType::Mat4, inv.m, 16);
        frame.AddUniform(InternName("uCameraPos"), c.position);
        frame.AddUniform(InternName("uSkyTop"), c.skyTop);
        frame.AddUniform(InternName("uSkyHorizon"), c.fogColor);
    }

    void DrawSprites(const CameraSetup& c) {
        // Ordinary sprites go first and overlay sprites second, in a draw of their own, because
        // the overlay needs the pipeline without the depth test.
        for (const bool overlay : {false, true}) {
            auto& visible = visibleSprites;
            visible.clear();
            for (const SpriteItem& s : sprites)
                if (s.overlay == overlay && (s.layerBit & c.mask) && Visible(c, s.center, s.radius))
                    visible.emplace_back(c.view.MultiplyPoint(s.center).z, &s.instance);
            if (visible.empty()) continue;
            // Far to near, as they blend; a single draw keeps the order of its instances.
            std::sort(visible.begin(), visible.end(), [](auto& a, auto& b) { return a.first > b.first; });
            auto& data = spriteData;
            data.clear();
            for (auto& v : visible) data.push_back(*v.second);
            DrawQuadInstances(c, kSpriteShader, data, overlay ? "OverlaySprites" : "Sprites", overlay ? 1 : 0);
        }
    }

    // One instanced draw of camera-facing quads, one per instance.
    template <class Instance>
    bool DrawQuadInstances(const CameraSetup& c, const char* shader, const std::vector<Instance>& data, const char* tag,
                           int variant = 0) {
        PipelineHandle pipe = Pipeline(*FindShader(shader), variant);
        if (!pipe) return false;
        DrawCommand d;
        d.pipeline = pipe;
        d.instanceBuffer = instanceBuffer;
        d.instanceOffset = AppendInstances(data.data(), data.size());
        d.instanceCount = static_cast<std::uint32_t>(data.size());
        // Four vertices of a triangle strip make one quad; nothing is read per vertex.
        d.count = 4;
        d.tag = InternName(tag);
        frame.AddDraw(d);
        AddSceneUniforms(c);
        return true;
    }

    void DrawParticles(const CameraSetup& c) {
        if (particles.empty()) return;
        auto& data = particleData;
        data.clear();
        for (const Particle& p : particles) {
            // Runs from 1 at birth to 0 at the end. Halfway, at k = 0.5, a spark has half its
            // alpha and 0.4 + 0.3 = 0.7 of its size.
            const float k = std::clamp(p.life / p.maxLife, 0.f, 1.f);
            Color col = p.color;
            col.a *= k;
            data.push_back({{p.pos.x, p.pos.y, p.pos.z}, p.size * (0.4f + 0.6f * k), PackColor(col)});
        }
        if (!DrawQuadInstances(c, kParticleShader, data, "Particles")) return;
        // These join the draw just recorded, so they must not be added when DrawQuadInstances
        // recorded none.
        frame.AddUniform(InternName("uCamRight"), c.right);
        frame.AddUniform(InternName("uCamUp"), c.up);
    }

    // The scene of one camera into `target` (opaque meshes, sky, then what blends), with the features'
    // passes at their points when `withFeatures`.
    void RenderCamera(Camera& cam, TextureHandle target, int w, int h, bool withFeatures, const std::string& prefix) {
        CameraSetup c = SetupCamera(cam, w, h);
        // Set before any batch is drawn, so that DrawBatch can leave out surfaces showing this
        // very target.
        drawingInto = target;
        BuildBatches(c);
        CameraData data{&cam, {w, h, 24}};
        std::vector<ScriptableRenderPass*> passes;
        if (withFeatures) {
            scriptable.ClearQueue();
            for (auto& f : features)
                if (f->isActive) f->AddRenderPasses(scriptable, data);
            passes = scriptable.queue();
            // Stable, because passes of one event have to keep the order they were added in.
            std::stable_sort(passes.begin(), passes.end(), [](ScriptableRenderPass* a, ScriptableRenderPass* b) {
                return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
            });
            // All set-ups run before the first pass executes, so temporaries made here are there
            // for every pass of this camera.
            for (ScriptableRenderPass* p : passes) {
                CommandBuffer* cmd = CommandBufferPool::Get("OnCameraSetup");
                p->OnCameraSetup(*cmd, data);
                self->RunCommandBuffer(*cmd);
                CommandBufferPool::Release(cmd);
            }
        }
        ScriptableRenderContext context(*self);
        std::size_t next = 0;
        // Runs the waiting passes with an event below the given one. `next` only moves on, so each
        // pass runs once, in sorted order.
        auto runUntil = [&](int event) {
            while (next < passes.size() && static_cast<int>(passes[next]->renderPassEvent) < event) {
                passes[next]->Execute(context, data);
                ++next;
            }
        };
        // The + 1 includes passes at BeforeRenderingOpaques itself: all events up to 250 run
        // before the clear and the scene.
        runUntil(static_cast<int>(RenderPassEvent::BeforeRenderingOpaques) + 1);

        PassCommand& opaque = frame.BeginPass(InternName(prefix + "Opaque"), target, w, h);
        opaque.depth = true;
        opaque.clearColor = true;
        Color bg = cam.horizonColor;
        // The clear is opaque whatever alpha the horizon colour has, so the picture has no
        // see-through background.
        bg.a = 1.f;
        opaque.clearColorValue = bg;
        opaque.clearDepth = true;
        std::vector<Batch*>& order = batchOrder;
        order.clear();
        for (Batch& b : batches)
            if (!b.key.transparent) order.push_back(&b);
        std::sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) { return a->sortDepth < b->sortDepth; });
        for (Batch* b : order) DrawBatch(*b, c);
        DrawSky(c);

        // Meshes and sky share one pass, so events 300, 400 and 450 all run here, with the sky
        // already drawn. A pass at AfterRenderingOpaques sees it too.
        runUntil(static_cast<int>(RenderPassEvent::AfterRenderingTransparents));

        order.clear();
        for (Batch& b : batches)
            if (b.key.transparent) order.push_back(&b);
        if (!order.empty() || !sprites.empty() || !particles.empty()) {
            PassCommand& blend = frame.BeginPass(InternName(prefix + "Transparent"), target, w, h);
            // Nothing is cleared: this pass continues on the colour and depth the opaque pass left
            // in the target.
            blend.depth = true;
            // A batch is drawn whole, so batches are ordered by their farthest instance. Sprites
            // follow all blended meshes, and particles follow the sprites.
            std::sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) { return a->sortDepth > b->sortDepth; });
            for (Batch* b : order) DrawBatch(*b, c);
            DrawSprites(c);
            DrawParticles(c);
            // Everything may have been culled for this view; an empty pass is taken back.
            if (frame.passes.back().drawCount == 0) frame.passes.pop_back();
        }

        // Lies above every event, so whatever is left runs now.
        runUntil(1 << 30);
        for (ScriptableRenderPass* p : passes) {
            CommandBuffer* cmd = CommandBufferPool::Get("OnCameraCleanup");
            p->OnCameraCleanup(*cmd);
            self->RunCommandBuffer(*cmd);
            CommandBufferPool::Release(cmd);
        }
    }

    // Records a full-screen pass from `src` into `dst`; an empty `dst` is the screen. The plain
    // shader is swapped by size: same size copies, more than 1.5 times larger on either axis
    // averages down, anything else uses the shader as given. A 1920 wide source into 960 has a
    // ratio of 2 and is reduced; 960 into 1280 is not.
    void Blit(TextureHandle src, TextureHandle dst, int w, int h, const ShaderDef& shader, const Material* material,
              NameId passName) {
        const TextureDesc* sd = backend.Describe(src);
        const float sw = sd ? static_cast<float>(sd->width) : 1.f, sh = sd ? static_cast<float>(sd->height) : 1.f;
        const Vector2 ratio{sw / static_cast<float>(std::max(1, w)), sh / static_cast<float>(std::max(1, h))};
        const bool plain = shader.name == kBlitShader;
        const bool reduce = plain && (ratio.x > 1.5f || ratio.y > 1.5f);
        const bool same = plain && sd && sd->width == w && sd->height == h;
        const ShaderDef& def = reduce ? *FindShader(kDownsampleShader) : same ? *FindShader(kCopyShader) : shader;
        PipelineHandle pipe = Pipeline(def, 0);
        if (!pipe) return;
        // The mark tells MoveFrameToScreen that this pass sets every pixel and may be the first
        // one on the screen.
        frame.BeginPass(passName, dst, w, h).coversTarget = true;
        DrawCommand d;
        d.pipeline = pipe;
        d.count = 3;
        d.tag = InternName(def.name);
        frame.AddDraw(d);
        frame.AddUniform(InternName("_MainTex_TexelSize"), Vector4{1.f / sw, 1.f / sh, sw, sh});
        if (reduce) frame.AddUniform(InternName("uRatio"), ratio);
        AddProperties(def, material);
        const NameId mainTex = InternName("_MainTex");
        for (const std::string& s : def.samplers) {
            NameId id = InternName(s);
            // The source always takes _MainTex, even if the material has a texture of that name;
            // the other samplers follow the usual search.
            frame.AddTexture(id, id == mainTex ? src : SamplerTexture(id, material));
        }
    }

    // A presented frame goes straight into the screen from the pass after the last one that samples the
    // frame texture: those passes draw into the screen instead of the texture, and the copy of the texture to
    // the screen goes. The first of them must set every pixel (the scene's clear, a full-screen copy), and the
    // screen must hold what the texture would (its format is the render targets').
    bool MoveFrameToScreen() {
        // Finds the pass after the last reader of the frame texture. With opaque, transparent and
        // UI passes and no reader this is 0, the opaque pass clears the full size, and all three
        // move. If a feature copies the picture before the transparent pass, that pass comes
        // first, covers nothing, and the frame stays in its texture.
        std::size_t from = 0;
        for (std::size_t p = 0; p < frame.passes.size(); ++p) {
            const PassCommand& pass = frame.passes[p];
            for (std::uint32_t i = pass.drawFirst; i < pass.drawFirst + pass.drawCount; ++i)
                for (std::uint8_t t = 0; t < frame.draws[i].textureCount; ++t)
                    if (frame.draws[i].textures[t].texture == frameTex) from = p + 1;
        }
        while (from < frame.passes.size() && frame.passes[from].target != frameTex) ++from;
        if (from == frame.passes.size()) return false;
        const PassCommand& first = frame.passes[from];
        const bool covers = first.coversTarget || (first.clearColor && first.width == frameW && first.height == frameH);
        if (!covers || !backend.ScreenMatchesRenderTargets()) return false;
        // Only the frame texture's passes are turned to the screen; those drawing into other
        // textures stay as they are.
        for (std::size_t p = from; p < frame.passes.size(); ++p)
            if (frame.passes[p].target == frameTex) frame.passes[p].target = {};
        return true;
    }

    // Pictures of cameras are looked up first, so they win if an id appears in both lists. An
    // unknown id gives white, which leaves the vertex colour to show.
    TextureHandle UiTextureOf(std::uint32_t id) const {
        for (const auto& [pictureId, handle] : uiPictures)
            if (pictureId == id) return handle;
        auto t = uiTextures.find(id);
        return t != uiTextures.end() && t->second.handle ? t->second.handle : white;
    }

    // Brings the UI's textures up to date and draws its commands over the finished scene. The data
    // is copied into GPU buffers here, so the source's pointer has to last only until this
    // returns.
    void DrawUi(World& world, int w, int h) {
        if (!uiSource) return;
        const ui::UiDrawData* data = uiSource(world, w, h);
        if (!data || data->cmds.empty() || data->vertices.empty() || data->indices.empty()) return;
        for (const ui::UiTextureImage& img : data->textures) {
            // An image without pixels, or with fewer bytes than its size needs, is skipped, as the
            // upload would read past its end.
            if (!img.rgba || img.width <= 0 || img.height <= 0 ||
                img.rgba->size() < static_cast<std::size_t>(img.width) * img.height * 4)
                continue;
            UiTexture& t = uiTextures[img.id];
            t.lastUsed = frameNumber;
            if (t.handle && t.width == img.width && t.height == img.height) {
                if (t.version != img.version) {
                    backend.UpdateTexture(t.handle, 0, 0, img.width, img.height, img.rgba->data());
                    t.version = img.version;
                }
                continue;
            }
            if (t.handle) backend.DestroyTexture(t.handle);
            t.handle = backend.CreateTexture({img.width, img.height, Filter::Linear, Wrap::Clamp, false, "ui"},
                                             img.rgba->data());
            t.width = img.width;
            t.height = img.height;
            t.version = img.version;
        }
        for (auto it = uiTextures.begin(); it != uiTextures.end();) {
            // Freed after more than 120 frames without being listed. The textures listed now were
            // stamped just above, so none of them can go.
            if (frameNumber - it->second.lastUsed > 120) {
                backend.DestroyTexture(it->second.handle);
                it = uiTextures.erase(it);
            } else {
                ++it;
            }
        }
        // Pictures of cameras: the textures drawn above, earlier in this frame.
        uiPictures.clear();
        for (const ui::UiRenderTextureRef& r : data->renderTextures)
            if (TextureHandle t = SceneTextureFor(r.texture)) uiPictures.emplace_back(r.id, t);
        PipelineHandle pipe = Pipeline(*FindShader(kUiShader), 0);
        if (!pipe) return;
        backend.UpdateBuffer(uiVertices, data->vertices.data(), data->vertices.size() * sizeof(ui::UiVertex));
        backend.UpdateBuffer(uiIndices, data->indices.data(), data->indices.size() * sizeof(std::uint32_t));
        frame.BeginPass(InternName("UI"), frameTex, w, h);
        const Matrix4 proj = Matrix4::OrthoPixels(static_cast<float>(w), static_cast<float>(h));
        const NameId sampler = InternName("uTexture");
        for (const ui::UiDrawCmd& cmd : data->cmds) {
            // An empty command, or one reaching past the index list, is left out.
            if (cmd.indexCount == 0 || cmd.indexOffset + cmd.indexCount > data->indices.size()) continue;
            // The clip is rounded outwards to whole pixels and then cut to the screen, so an
            // element with fractional edges does not lose its border pixels.
            const int x0 = std::max(0, static_cast<int>(std::floor(cmd.clip.x)));
            const int y0 = std::max(0, static_cast<int>(std::floor(cmd.clip.y)));
            const int x1 = std::min(w, static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.width)));
            const int y1 = std::min(h, static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.height)));
            if (x1 <= x0 || y1 <= y0) continue;
            DrawCommand d;
            d.pipeline = pipe;
            d.vertexBuffer = uiVertices;
            d.indexBuffer = uiIndices;
            d.firstIndex = cmd.indexOffset;
            d.count = cmd.indexCount;
            d.scissor = true;
            // Clips count from the top and the scissor from the bottom, hence h - y1. On a height
            // of 720, a clip from 100 to 150 starts at 570 and is 50 high.
            d.scissorRect = {x0, h - y1, x1 - x0, y1 - y0};
            d.tag = InternName("UI");
            frame.AddDraw(d);
            frame.AddUniform(InternName("uProj"), UniformType::Mat4, proj.m, 16);
            frame.AddTexture(sampler, UiTextureOf(cmd.texture));
        }
        if (frame.passes.back().drawCount == 0) frame.passes.pop_back();
    }
};

Renderer::Renderer(RenderBackend& backend) : impl_(std::make_unique<Impl>(backend)) {
    impl_->self = this;
    impl_->Init();
}

// Gives back everything made through the backend, which is only referenced here and therefore has
// to outlive the renderer.
Renderer::~Renderer() {
    Impl& s = *impl_;
    for (auto& [k, t] : s.sceneTextures) s.backend.DestroyTexture(t.handle);
    for (auto& t : s.pool) s.backend.DestroyTexture(t.handle);
    for (auto& [k, t] : s.uiTextures) s.backend.DestroyTexture(t.handle);
    for (auto& [k, m] : s.customMeshes) {
        s.backend.DestroyBuffer(m.vertices);
        s.backend.DestroyBuffer(m.indices);
    }
    for (auto& [k, p] : s.pipelines) s.backend.DestroyPipeline(p);
    for (BufferHandle b : {s.meshVertices, s.meshIndices, s.instanceBuffer, s.uiVertices, s.uiIndices})
        s.backend.DestroyBuffer(b);
    for (TextureHandle t : s.frameTargets) s.backend.DestroyTexture(t);
    s.backend.DestroyTexture(s.black);
    s.backend.DestroyTexture(s.white);
}

RenderBackend& Renderer::backend() { return impl_->backend; }

ScriptableRendererFeature& Renderer::AddFeature(std::unique_ptr<ScriptableRendererFeature> feature) {
    // Create runs before the feature joins the list, so AddRenderPasses is not called on one whose
    // passes are not made yet.
    feature->Create();
    impl_->features.push_back(std::move(feature));
    return *impl_->features.back();
}

const std::vector<std::unique_ptr<ScriptableRendererFeature>>& Renderer::features() const { return impl_->features; }

void Renderer::SetUiSource(UiSource source) { impl_->uiSource = std::move(source); }

void Renderer::SetRenderScale(float scale) {
    // Infinity and NaN become 1, because clamp would let NaN through; 0.05 becomes 0.1 and 2
    // becomes 1.
    impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.1f, 1.f) : 1.f;
}

float Renderer::renderScale() const { return impl_->renderScale; }

void Renderer::KeepFrameTexture(bool keep) { impl_->keepFrameTexture = keep; }
void Renderer::AlternateFrameTextures(bool alternate) { impl_->alternate = alternate; }
bool Renderer::frameOnScreen() const { return impl_->frameOnScreen; }

// Records and runs one frame. The order matters: cameras with textures, the main camera, the UI,
// the way to the screen, then the instance upload, the check and Execute, and last the clean-up of
// what the frame used.
void Renderer::Render(World& world, int width, int height, bool present) {
    Impl& s = *impl_;
    width = std::max(1, width);
    height = std::max(1, height);
    ++s.frameNumber;
    s.frame.Clear();
    s.frame.screenWidth = width;
    s.frame.screenHeight = height;
    s.errors.clear();
    s.trace.clear();
    s.instanceBytes.clear();
    s.frameTextures.clear();
    s.temporaries.clear();
    s.frameLocal.clear();
    s.SweepSceneTextures();

    // When alternating, the texture not shown last is drawn: after 0 comes 1, then 0 again.
    // Otherwise it is always texture 0.
    const int slot = s.alternate ? 1 - s.shownFrame : 0;
    const TextureDesc* made = s.frameTargets[slot] ? s.backend.Describe(s.frameTargets[slot]) : nullptr;
    // Remade when the window's size changes. Each of the two textures is checked on its own turn.
    if (!made || made->width != width || made->height != height) {
        s.backend.DestroyTexture(s.frameTargets[slot]);
        s.frameTargets[slot] = s.backend.CreateTexture({width, height, Filter::Linear, Wrap::Clamp, true, "frame"});
    }
    s.frameTex = s.frameTargets[slot];
    s.frameW = width;
    s.frameH = height;

    s.Gather(world);
    s.SimulateParticles(world);

    // Cameras that draw into textures come first, so that the main camera's materials can show them.
    Camera* mainCam = Camera::main();
    // A main camera that is off or draws into a texture can't fill the screen; the loop below then
    // takes the first enabled camera without a texture. Any further camera without a texture is
    // not drawn.
    if (mainCam && (!mainCam->isActiveAndEnabled() || mainCam->targetTexture)) mainCam = nullptr;
    for (Camera* cam : world.FindObjectsOfType<Camera>()) {
        if (!cam->enabled()) continue;
        if (cam->targetTexture) {
            TextureHandle t = s.SceneTextureFor(cam->targetTexture);
            if (t)
                s.RenderCamera(*cam, t, cam->targetTexture->width(), cam->targetTexture->height(), false,
                               cam->gameObject()->name() + "/");
        } else if (!mainCam) {
            mainCam = cam;
        }
    }

    // At a scale of 0.75, 1280 x 720 becomes 960 x 540; the result is at least 1 pixel a side.
    const int sceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s.renderScale)));
    const int sceneH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s.renderScale)));
    if (mainCam && sceneW == width && sceneH == height) {
        // The main camera draws straight into the frame texture: one full-screen copy fewer.
        s.cameraTarget = s.frameTex;
        s.RenderCamera(*mainCam, s.cameraTarget, width, height, true, "");
    } else if (mainCam) {
        s.cameraTarget = s.AcquireTarget(sceneW, sceneH, Filter::Linear);
        if (s.cameraTarget) {
            s.RenderCamera(*mainCam, s.cameraTarget, sceneW, sceneH, true, "");
            // The scene is stretched to full size before the UI is drawn, so the UI stays sharp at
            // any render scale.
            s.Blit(s.cameraTarget, s.frameTex, width, height, *FindShader(kBlitShader), nullptr, InternName("Upscale"));
            s.ReleaseTarget(s.cameraTarget);
        }
    } else {
        PassCommand& clear = s.frame.BeginPass(InternName("Clear"), s.frameTex, width, height);
        clear.clearColor = true;
        clear.clearColorValue = Color::Black();
    }
    s.DrawUi(world, width, height);
    // Has to come after the last pass is recorded, because it looks for the last reader of the
    // frame texture. When the frame is to be kept, it is not tried, and the copy below presents
    // it.
    s.frameOnScreen = present && !s.keepFrameTexture && s.MoveFrameToScreen();
    if (present && !s.frameOnScreen)
        s.Blit(s.frameTex, {}, width, height, *FindShader(kBlitShader), nullptr, InternName("Present"));

    // All cameras have added their instances by now, so one upload serves every draw and must come
    // before Execute.
    if (!s.instanceBytes.empty()) s.backend.UpdateBuffer(s.instanceBuffer, s.instanceBytes.data(), s.instanceBytes.size());
    std::vector<std::string> faults = ValidateFrame(s.frame, s.backend, [&s](TextureHandle t) {
        return s.frameLocal.count(t.id) > 0;
    });
    for (const std::string& f : faults) s.Note("invalid frame: " + f);
    // A frame with any fault is not run at all, and shownFrame stays on the texture of the last
    // one that ran.
    if (faults.empty()) {
        s.backend.Execute(s.frame);
        s.shownFrame = slot;
    } else {
        s.frameOnScreen = false;  // nothing was drawn: the frame texture shown still holds the last frame that was
    }
    std::string gl = s.backend.TakeErrors();
    // Only the first line of the device's report is noted, under lastErrors() like the renderer's
    // own messages.
    if (!gl.empty()) s.Note("device: " + gl.substr(0, gl.find('\n')));
    s.AgePool();
    s.SweepCustomMeshes();
    // Outside Render the camera's target means nothing: a blit naming it then gets an empty handle
    // and is reported.
    s.cameraTarget = {};
}

// Reads the last frame from wherever it went, the screen or its texture. Returns false before the
// first frame, when no texture exists.
bool Renderer::ReadFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    const TextureHandle shown = frameTexture();
    if (!shown) return false;
    if (impl_->frameOnScreen) return impl_->backend.ReadPixels({}, width, height, rgba);
    return impl_->backend.ReadPixels(shown, width, height, rgba);
}

const FrameCommands& Renderer::lastFrame() const { return impl_->frame; }
const std::vector<std::string>& Renderer::lastErrors() const { return impl_->errors; }
bool Renderer::ReadTexture(const std::shared_ptr<RenderTexture>& texture, int& width, int& height,
                           std::vector<std::uint8_t>& rgba) {
    if (!texture) return false;
    // Only looks the texture up: one the renderer has not met gives false, whereas TextureFor
    // would create it.
    auto it = impl_->sceneTextures.find(texture.get());
    if (it == impl_->sceneTextures.end() || !it->second.handle) return false;
    return impl_->backend.ReadPixels(it->second.handle, width, height, rgba);
}

TextureHandle Renderer::frameTexture() const { return impl_->frameTargets[impl_->shownFrame]; }
TextureHandle Renderer::TextureFor(const std::shared_ptr<RenderTexture>& texture) { return impl_->SceneTextureFor(texture); }
std::size_t Renderer::particleCount() const { return impl_->particles.size(); }
const std::vector<Renderer::TraceEntry>& Renderer::lastTrace() const { return impl_->trace; }

// Runs the commands at once, but "running" a blit means recording a pass into the frame; the GPU
// sees it at Execute. Names are resolved now, so a command sees just what was set before it.
void Renderer::RunCommandBuffer(const CommandBuffer& buffer) {
    Impl& s = *impl_;
    for (const CommandBuffer::Command& c : buffer.commands()) {
        switch (c.op) {
            case CommandBuffer::Command::Op::GetTemporaryRT: {
                // Asking again for a name still held gives the old target back first, so it is not
                // lost until the end of the frame and may even be handed out again right away.
                if (s.temporaries.count(c.name)) s.ReleaseTarget(s.temporaries[c.name]);
                TextureHandle t = s.AcquireTarget(std::max(1, c.desc.width), std::max(1, c.desc.height), c.filter);
                s.temporaries[c.name] = t;
                s.frameTextures[c.name] = t;
                break;
            }
            case CommandBuffer::Command::Op::ReleaseTemporaryRT: {
                auto it = s.temporaries.find(c.name);
                if (it == s.temporaries.end()) break;
                s.ReleaseTarget(it->second);
                auto g = s.frameTextures.find(c.name);
                // Removed only while the name still stands for this temporary; a SetGlobalTexture
                // under the same name since then stays in force.
                if (g != s.frameTextures.end() && g->second == it->second) s.frameTextures.erase(g);
                s.temporaries.erase(it);
                break;
            }
            case CommandBuffer::Command::Op::Blit: {
                TextureHandle src = s.Resolve(c.source), dst = s.Resolve(c.dest);
                const TextureDesc* dd = s.backend.Describe(dst);
                if (!src || !dst || !dd) {
                    s.Note("\"" + buffer.name + "\": blit from " + s.TraceName(c.source) + " to " + s.TraceName(c.dest) +
                           " names a texture that does not exist");
                    break;
                }
                // A null material means a plain copy. A shader not made for full-screen drawing is
                // reported and replaced by one, so the target still gets its picture.
                const ShaderDef* def = c.material ? FindShader(c.material->shader) : FindShader(kBlitShader);
                if (!def || def->kind != ShaderKind::FullScreen) {
                    s.Note("\"" + buffer.name + "\": shader \"" + (c.material ? c.material->shader : "") +
                           "\" can't draw a full-screen copy; copying plainly");
                    def = FindShader(kBlitShader);
                }
                // The trace names the shader asked for, not the copy or downsample shader that
                // Blit may choose by size.
                s.trace.push_back({TraceEntry::Kind::Blit, buffer.name, s.TraceName(c.source), s.TraceName(c.dest),
                                   def->name, 0.f, dd->width, dd->height});
                s.Blit(src, dst, dd->width, dd->height, *def, c.material.get(),
                       InternName(buffer.name.empty() ? std::string("Blit") : buffer.name));
                break;
            }
            case CommandBuffer::Command::Op::SetGlobalFloat:
                // Takes effect immediately; AddProperties reads globals while recording, so draws
                // recorded earlier keep the old value.
                Shader::SetGlobalFloat(static_cast<int>(c.name), c.value);
                s.trace.push_back({TraceEntry::Kind::SetGlobalFloat, buffer.name, "", NameOf(c.name), "", c.value, 0, 0});
                break;
            case CommandBuffer::Command::Op::SetGlobalTexture:
                // Holds for this frame only, as the map is cleared by the next Render.
                s.frameTextures[c.name] = s.Resolve(c.source);
                s.trace.push_back(
                    {TraceEntry::Kind::SetGlobalTexture, buffer.name, s.TraceName(c.source), NameOf(c.name), "", 0.f, 0, 0});
                break;
        }
    }
}

// --- the pieces of the pipeline that need the renderer -----------------------------------------------------

void ScriptableRenderContext::ExecuteCommandBuffer(CommandBuffer& buffer) { renderer_.RunCommandBuffer(buffer); }

namespace {
// Owns every command buffer, lent or not. The buffers sit behind unique_ptr, so the pointers given
// out stay valid while the vectors grow and shrink.
struct BufferPool {
    std::vector<std::unique_ptr<CommandBuffer>> free;
    std::vector<std::unique_ptr<CommandBuffer>> used;
};
BufferPool& Buffers() {
    static BufferPool pool;
    return pool;
}
}  // namespace

// Lends the buffer returned most recently, or a new one, emptied and renamed. It stays in `used`
// until Release, so each Get needs its Release.
CommandBuffer* CommandBufferPool::Get(std::string_view name) {
    BufferPool& p = Buffers();
    std::unique_ptr<CommandBuffer> b;
    if (!p.free.empty()) {
        b = std::move(p.free.back());
        p.free.pop_back();
    } else {
        b = std::make_unique<CommandBuffer>();
    }
    b->Clear();
    b->name = std::string(name);
    p.used.push_back(std::move(b));
    return p.used.back().get();
}

// A pointer that is not on loan, such as null or one already released, is ignored.
void CommandBufferPool::Release(CommandBuffer* buffer) {
    BufferPool& p = Buffers();
    for (auto it = p.used.begin(); it != p.used.end(); ++it)
        if (it->get() == buffer) {
            (*it)->Clear();
            // Ownership has to move to `free` before the erase, which would otherwise destroy the
            // buffer.
            p.free.push_back(std::move(*it));
            p.used.erase(it);
            return;
        }
}

}  // namespace engine::render
