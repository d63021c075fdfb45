#pragma once
// Copies the camera's colour target into a texture that shaders sample under the feature's name (for
// distortion and refraction materials). The refraction-limited grab makes the copy only while a refraction
// effect plays.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"

class Grab : public engine::render::ScriptableRendererFeature {
public:
    struct Setting {
        engine::render::RenderPassEvent renderPassEvent = engine::render::RenderPassEvent::BeforeRenderingPostProcessing;
        int downSampleDivide = 1;  // of the copy's width and height
    };

    class GrabPass : public engine::render::ScriptableRenderPass {
    public:
        GrabPass(std::string name, int downSampleDivide, bool onlyWhileRefracting);
        engine::render::RenderTargetIdentifier source;
        int downSampleDivide;
        engine::render::NameId screenRenderTargetHandle;
        std::string name;
        void Setup(const engine::render::RenderTargetIdentifier& cameraColor) { source = cameraColor; }
        void Execute(engine::render::ScriptableRenderContext& context,
                     const engine::render::CameraData& cameraData) override;
        void OnCameraCleanup(engine::render::CommandBuffer& cmd) override;

    private:
        bool onlyWhileRefracting_;
    };

    Setting setting;

    void Create() override;
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer,
                         const engine::render::CameraData& cameraData) override;
    GrabPass* pass() const { return pass_.get(); }

protected:
    virtual bool OnlyWhileRefracting() const { return false; }
    std::unique_ptr<GrabPass> pass_;
};

class Grab_RefractionLimit : public Grab {
protected:
    bool OnlyWhileRefracting() const override { return true; }
};

// Tells the refraction-limited grab that a refraction effect plays: set while the particle effect on its
// object plays, cleared when that effect stops. One flag for all such effects: the last event wins.
class RefractionSwitch : public engine::Cloneable<RefractionSwitch> {
public:
    static inline bool isShow = false;
    void Update() override;

private:
    bool wasPlaying_ = false;
};
