#pragma once
// A cheap full-screen bloom: from the blur level of the visual-effects setting up, a reduced copy of the
// frame is blurred back and forth between two textures and composited with the frame by `material`; below
// it the frame is only drawn through `materialNoBlur` (not at all when that is a plain copy).
#include <memory>

#include "engine/render/RenderPipeline.h"

class ZelkorSimpleBloom : public engine::render::ScriptableRendererFeature {
public:
    struct Setting {
        std::shared_ptr<engine::Material> material;        // composite with the blur
        std::shared_ptr<engine::Material> materialNoBlur;  // composite without it
        std::shared_ptr<engine::Material> _blurMaterial;
        engine::render::RenderPassEvent renderPassEvent = engine::render::RenderPassEvent::BeforeRenderingPostProcessing;
        int blurVFXLevelLimit = 2;
        float blurDistance = 5.f;
        int blurPasses = 1;
        int downSampleDivide = 1;  // of the blur textures' size
    };

    class BloomPass : public engine::render::ScriptableRenderPass {
    public:
        explicit BloomPass(const Setting& setting);
        Setting setting;
        engine::render::RenderTargetIdentifier source;
        engine::render::NameId screenTex, blurTex, blurTex2, offsetId, bloomBlurTexId;
        void Setup(const engine::render::RenderTargetIdentifier& cameraColor) { source = cameraColor; }
        void Execute(engine::render::ScriptableRenderContext& context,
                     const engine::render::CameraData& cameraData) override;
        void OnCameraCleanup(engine::render::CommandBuffer& cmd) override;
    };

    Setting settings;

    void Create() override;
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer,
                         const engine::render::CameraData& cameraData) override;
    BloomPass* pass() const { return pass_.get(); }

private:
    std::unique_ptr<BloomPass> pass_;
};
