/*
 * Records a bloom into a command buffer: the frame is copied to a smaller texture, blurred there,
 * and combined with the full-size frame. Create builds the pass from the settings, AddRenderPasses
 * hands it the camera's colour target and queues it, Execute records and submits the commands, and
 * OnCameraCleanup releases the temporary textures. Create has to run before AddRenderPasses, which
 * uses the pass unchecked.
 */
#include "engine/render/features/ZelkorSimpleBloom.h"

#include <algorithm>

#include "engine/render/Shaders.h"
#include "engine/render/VisualEffects.h"

using namespace engine::render;

ZelkorSimpleBloom::BloomPass::BloomPass(const Setting& s)
    : setting(s),
      screenTex(InternName("_ScreenTex")),
      blurTex(InternName("_BlurTex")),
      blurTex2(InternName("_BlurTex2")),
      offsetId(InternName("_Offset")),
      bloomBlurTexId(InternName("BloomBlurTex")) {
    renderPassEvent = s.renderPassEvent;
}

void ZelkorSimpleBloom::BloomPass::Execute(ScriptableRenderContext& context, const CameraData& cameraData) {
    const RenderTextureDescriptor full{cameraData.cameraTargetDescriptor.width, cameraData.cameraTargetDescriptor.height, 0};
    // A divisor below 1 would divide by zero; such a setting blurs at full size.
    const int divide = std::max(1, setting.downSampleDivide);
    // Integer division: 1920 x 1080 with a divisor of 4 gives 480 x 270. The lower bound of 1
    // keeps a tiny target from shrinking to nothing.
    const RenderTextureDescriptor reduced{std::max(1, full.width / divide), std::max(1, full.height / divide), 0};
    const int level = VisualEffects::Level();
    const bool blur = level >= setting.blurVFXLevelLimit;
    // Without the blur, a plain-copy material sends the frame to _ScreenTex and back unchanged: two full-screen
    // passes (half of a software-rendered frame) for the same picture.
    const auto& noBlur = setting.materialNoBlur;
    if (!blur && (!noBlur || noBlur->shader == kBloomNoBlurShader || noBlur->shader == kBlitShader)) return;

    CommandBuffer* cmd = CommandBufferPool::Get("ZelkorSimpleBloom");
    if (blur) {
        cmd->GetTemporaryRT(blurTex, reduced, Filter::Linear);
        cmd->GetTemporaryRT(blurTex2, reduced, Filter::Linear);
        cmd->Blit(source, RenderTargetIdentifier::Named(blurTex));
        // The offset grows with the frame's height, so the blur looks equally wide at each
        // resolution: a distance of 5 at 1080 rows gives 5.4.
        const float o = setting.blurDistance * static_cast<float>(full.height) * 0.001f;
        NameId from = blurTex, to = blurTex2;
        for (int i = 0; i < setting.blurPasses; ++i) {
            cmd->SetGlobalFloat(offsetId, o + static_cast<float>(i) / static_cast<float>(divide));
            cmd->Blit(RenderTargetIdentifier::Named(from), RenderTargetIdentifier::Named(to), setting._blurMaterial, 0);
            // After the swap `from` names the texture just written. With no passes at all it is
            // still blurTex, the unblurred reduced copy.
            std::swap(from, to);
        }
        cmd->SetGlobalFloat(offsetId, o + static_cast<float>(setting.blurPasses) / static_cast<float>(divide));
        cmd->SetGlobalTexture(bloomBlurTexId, RenderTargetIdentifier::Named(from));
    }
    // The frame goes through a second texture because a blit cannot read and write the same
    // target.
    cmd->GetTemporaryRT(screenTex, full, Filter::Linear);
    cmd->Blit(source, RenderTargetIdentifier::Named(screenTex), blur ? setting.material : setting.materialNoBlur, 0);
    cmd->Blit(RenderTargetIdentifier::Named(screenTex), source);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

void ZelkorSimpleBloom::BloomPass::OnCameraCleanup(CommandBuffer& cmd) {
    cmd.ReleaseTemporaryRT(screenTex);
    cmd.ReleaseTemporaryRT(blurTex);
    cmd.ReleaseTemporaryRT(blurTex2);
}

// The pass copies the settings, so later edits to them take effect at the next Create.
void ZelkorSimpleBloom::Create() { pass_ = std::make_unique<BloomPass>(settings); }

void ZelkorSimpleBloom::AddRenderPasses(ScriptableRenderer& renderer, const CameraData&) {
    pass_->Setup(renderer.cameraColorTarget());
    // The renderer gets a plain pointer; the feature keeps ownership.
    renderer.EnqueuePass(pass_.get());
}
