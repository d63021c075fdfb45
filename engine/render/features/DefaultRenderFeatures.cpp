/*
 * Builds the refraction grab and the bloom, sets them up and gives them to the renderer, which
 * owns them from then on. The returned struct holds plain pointers to both, so callers must not
 * delete them or use them for longer than the renderer keeps the features.
 */
#include "engine/render/features/DefaultRenderFeatures.h"

#include <memory>

#include "engine/render/Shaders.h"
#include "engine/render/features/Grab.h"
#include "engine/render/features/ZelkorSimpleBloom.h"

namespace engine::render {

DefaultRenderFeatures AddDefaultRenderFeatures(Renderer& renderer) {
    DefaultRenderFeatures out;
    auto grab = std::make_unique<Grab_RefractionLimit>();
    grab->name = "_GrabRefraction";
    grab->setting.renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    grab->setting.downSampleDivide = 2;
    // Read before the move below, which leaves `grab` empty.
    out.refractionGrab = grab.get();
    renderer.AddFeature(std::move(grab));

    auto bloom = std::make_unique<ZelkorSimpleBloom>();
    bloom->name = "ZelkorSimpleBloom";
    bloom->settings.material = std::make_shared<Material>(kBloomCompositeShader);
    bloom->settings.materialNoBlur = std::make_shared<Material>(kBloomNoBlurShader);
    bloom->settings._blurMaterial = std::make_shared<Material>(kBlurShader);
    bloom->settings.blurVFXLevelLimit = 2;
    bloom->settings.blurDistance = 2.f;
    bloom->settings.blurPasses = 2;
    bloom->settings.downSampleDivide = 4;
    out.bloom = bloom.get();
    renderer.AddFeature(std::move(bloom));
    return out;
}

}  // namespace engine::render
