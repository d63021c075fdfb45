/*
 * Create builds a pass from the feature's name and settings, AddRenderPasses points it at the
 * current colour target and queues it, and Execute blits that target into a temporary texture that
 * OnCameraCleanup gives back. RefractionSwitch::Update meets the pass through the static flag
 * isShow, so it has to run before the frame is rendered to affect that frame's copy.
 */
#include "engine/render/features/Grab.h"

#include <algorithm>

using namespace engine::render;

Grab::GrabPass::GrabPass(std::string passName, int divide, bool onlyWhileRefracting)
    : downSampleDivide(divide),
      screenRenderTargetHandle(InternName(passName)),
      name(std::move(passName)),
      onlyWhileRefracting_(onlyWhileRefracting) {}

void Grab::GrabPass::Execute(ScriptableRenderContext& context, const CameraData& cameraData) {
    if (onlyWhileRefracting_ && !RefractionSwitch::isShow) return;
    // A divisor below 1 would make an empty texture (or divide by zero): copy at full size instead.
    const int divide = std::max(1, downSampleDivide);
    // 360x640 with a divisor of 2 gives 180x320; a side never falls below one pixel.
    const int width = std::max(1, cameraData.cameraTargetDescriptor.width / divide);
    const int height = std::max(1, cameraData.cameraTargetDescriptor.height / divide);
    CommandBuffer* cmd = CommandBufferPool::Get(name);
    cmd->GetTemporaryRT(screenRenderTargetHandle, width, height, 0, Filter::Linear);
    cmd->Blit(source, RenderTargetIdentifier::Named(screenRenderTargetHandle));
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

void Grab::GrabPass::OnCameraCleanup(CommandBuffer& cmd) { cmd.ReleaseTemporaryRT(screenRenderTargetHandle); }

void Grab::Create() {
    // The pass takes its own copy of name and divisor, so later changes to `setting` don't reach
    // it.
    pass_ = std::make_unique<GrabPass>(name, setting.downSampleDivide, OnlyWhileRefracting());
    pass_->renderPassEvent = setting.renderPassEvent;
}

void Grab::AddRenderPasses(ScriptableRenderer& renderer, const CameraData&) {
    pass_->Setup(renderer.cameraColorTarget());
    renderer.EnqueuePass(pass_.get());
}

void RefractionSwitch::Update() {
    engine::ParticleSystem* effect = GetComponent<engine::ParticleSystem>();
    const bool playing = effect && effect->isPlaying();
    // The flag is cleared just on the update that sees the effect stop, so an idle switch leaves
    // alone what another one set.
    if (playing)
        isShow = true;
    else if (wasPlaying_)
        isShow = false;
    wasPlaying_ = playing;
}
