#pragma once
// The render pipeline's extension points, as render features use them: a feature adds its passes to the
// renderer for each camera; a pass records commands (temporary textures, copies with or without a
// material, global values) into a command buffer that the render context runs at the pass's point of the
// frame; after the camera the pass releases what it took.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class Camera;
}

namespace engine::render {

class Renderer;

// When in a camera's frame a pass runs; passes of one event keep the order they were added in.
enum class RenderPassEvent : int {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

struct RenderTextureDescriptor {
    int width = 0, height = 0;
    int depthBufferBits = 0;
};

// A texture a command names: the camera's colour target, a temporary or global texture by name, or a
// render texture of the scene.
struct RenderTargetIdentifier {
    enum class Kind : std::uint8_t { None, CameraTarget, Named, Texture };
    Kind kind = Kind::None;
    NameId name = 0;
    std::shared_ptr<RenderTexture> texture;

    static RenderTargetIdentifier CameraTarget() { return {Kind::CameraTarget, 0, nullptr}; }
    static RenderTargetIdentifier Named(NameId id) { return {Kind::Named, id, nullptr}; }
    static RenderTargetIdentifier Named(std::string_view name) { return Named(InternName(name)); }
    static RenderTargetIdentifier Of(std::shared_ptr<RenderTexture> t) { return {Kind::Texture, 0, std::move(t)}; }
    bool operator==(const RenderTargetIdentifier& o) const {
        return kind == o.kind && name == o.name && texture == o.texture;
    }
};

class CommandBuffer {
public:
    struct Command {
        enum class Op : std::uint8_t { GetTemporaryRT, ReleaseTemporaryRT, Blit, SetGlobalFloat, SetGlobalTexture };
        Op op;
        NameId name = 0;
        RenderTextureDescriptor desc;
        Filter filter = Filter::Linear;
        RenderTargetIdentifier source, dest;
        std::shared_ptr<Material> material;
        int pass = 0;
        float value = 0.f;
    };

    std::string name;

    // A texture of that size from the pool, seen by shaders as the global texture of that name.
    void GetTemporaryRT(NameId id, const RenderTextureDescriptor& desc, Filter filter = Filter::Linear) {
        commands_.push_back({Command::Op::GetTemporaryRT, id, desc, filter, {}, {}, nullptr, 0, 0.f});
    }
    void GetTemporaryRT(NameId id, int width, int height, int depthBits = 0, Filter filter = Filter::Linear) {
        GetTemporaryRT(id, {width, height, depthBits}, filter);
    }
    void ReleaseTemporaryRT(NameId id) {
        commands_.push_back({Command::Op::ReleaseTemporaryRT, id, {}, Filter::Linear, {}, {}, nullptr, 0, 0.f});
    }
    // Draws `source` over all of `dest`: a plain copy, or through the material's shader (source as _MainTex).
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest,
              std::shared_ptr<Material> material = nullptr, int pass = 0) {
        commands_.push_back({Command::Op::Blit, 0, {}, Filter::Linear, source, dest, std::move(material), pass, 0.f});
    }
    void SetGlobalFloat(NameId id, float value) {
        commands_.push_back({Command::Op::SetGlobalFloat, id, {}, Filter::Linear, {}, {}, nullptr, 0, value});
    }
    void SetGlobalTexture(NameId id, const RenderTargetIdentifier& texture) {
        commands_.push_back({Command::Op::SetGlobalTexture, id, {}, Filter::Linear, texture, {}, nullptr, 0, 0.f});
    }
    void Clear() { commands_.clear(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

// Command buffers come from and go back to one pool.
class CommandBufferPool {
public:
    static CommandBuffer* Get(std::string_view name = {});
    static void Release(CommandBuffer* buffer);
};

struct CameraData {
    Camera* camera = nullptr;
    RenderTextureDescriptor cameraTargetDescriptor;
};

// Runs command buffers at the current point of the frame.
class ScriptableRenderContext {
public:
    explicit ScriptableRenderContext(Renderer& renderer) : renderer_(renderer) {}
    void ExecuteCommandBuffer(CommandBuffer& buffer);

private:
    Renderer& renderer_;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void OnCameraSetup(CommandBuffer& /*cmd*/, const CameraData& /*cameraData*/) {}
    virtual void Execute(ScriptableRenderContext& context, const CameraData& cameraData) = 0;
    virtual void OnCameraCleanup(CommandBuffer& /*cmd*/) {}
};

// The renderer as a feature sees it while a camera is set up.
class ScriptableRenderer {
public:
    void EnqueuePass(ScriptableRenderPass* pass) {
        if (pass) queue_.push_back(pass);
    }
    RenderTargetIdentifier cameraColorTarget() const { return RenderTargetIdentifier::CameraTarget(); }
    const std::vector<ScriptableRenderPass*>& queue() const { return queue_; }
    void ClearQueue() { queue_.clear(); }

private:
    std::vector<ScriptableRenderPass*> queue_;
};

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    std::string name;
    bool isActive = true;
    // Makes the feature's passes (once, when the feature is added to the renderer).
    virtual void Create() = 0;
    // Adds the passes for one camera (every frame, for every camera of the renderer).
    virtual void AddRenderPasses(ScriptableRenderer& renderer, const CameraData& cameraData) = 0;
};

}  // namespace engine::render
