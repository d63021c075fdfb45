/*
 * Walks a frame's passes in order and collects a line of text for each fault, without stopping at
 * the first. Two running values link the passes: where the next pass's draws must begin, and which
 * targets earlier passes have written. Handles are resolved against the backend that is to run the
 * frame, and nothing is drawn or changed.
 */
#include "engine/render/FrameValidator.h"

#include <unordered_set>

namespace engine::render {

std::vector<std::string> ValidateFrame(const FrameCommands& frame, const RenderBackend& backend,
                                       const std::function<bool(TextureHandle)>& isFrameLocal) {
    std::vector<std::string> errors;
    std::unordered_set<std::uint32_t> written;
    // Passes must cover the draw list in order without gaps or overlaps: after a pass with
    // drawFirst 0 and drawCount 2, the next must start at 2.
    std::uint32_t expectedFirst = 0;
    for (std::size_t p = 0; p < frame.passes.size(); ++p) {
        const PassCommand& pass = frame.passes[p];
        const std::string where = "pass " + std::to_string(p) + " \"" + NameOf(pass.name) + "\"";
        if (pass.target) {
            const TextureDesc* desc = backend.Describe(pass.target);
            if (!desc)
                errors.push_back(where + ": its target is not a live texture");
            else if (!desc->renderTarget)
                errors.push_back(where + ": its target is not a render target");
        }
        if (pass.width <= 0 || pass.height <= 0) errors.push_back(where + ": empty viewport");
        if (pass.drawFirst != expectedFirst || pass.drawFirst + pass.drawCount > frame.draws.size()) {
            errors.push_back(where + ": draws outside the pass");
            // The draws of a bad range aren't read, as they may lie past the list. Neither the
            // expected start nor the written set advances, so one bad range can bring further
            // findings from later passes.
            continue;
        }
        expectedFirst = pass.drawFirst + pass.drawCount;
        for (std::uint32_t i = pass.drawFirst; i < pass.drawFirst + pass.drawCount; ++i) {
            const DrawCommand& d = frame.draws[i];
            const std::string at = where + " draw " + std::to_string(i - pass.drawFirst) + " (" + NameOf(d.tag) + ")";
            if (!backend.IsAlive(d.pipeline)) errors.push_back(at + ": stale pipeline");
            if (d.vertexBuffer && !backend.IsAlive(d.vertexBuffer)) errors.push_back(at + ": stale vertex buffer");
            if (d.instanceBuffer && !backend.IsAlive(d.instanceBuffer))
                errors.push_back(at + ": stale instance buffer");
            if (d.indexBuffer && !backend.IsAlive(d.indexBuffer)) errors.push_back(at + ": stale index buffer");
            if (d.count == 0 || d.instanceCount == 0) errors.push_back(at + ": draws nothing");
            if (d.uniformFirst + d.uniformCount > frame.uniforms.size())
                errors.push_back(at + ": uniforms out of range");
            // The second bound keeps a textureCount above the array's four entries from reading
            // past it.
            for (std::uint8_t t = 0; t < d.textureCount && t < d.textures.size(); ++t) {
                TextureHandle tex = d.textures[t].texture;
                const std::string s = at + " sampler \"" + NameOf(d.textures[t].sampler) + "\"";
                if (!backend.Describe(tex)) {
                    errors.push_back(s + ": stale texture");
                    continue;
                }
                if (pass.target && tex == pass.target) errors.push_back(s + ": samples the pass's own target");
                // Without an isFrameLocal function this check is skipped, and textures that live
                // beyond the frame may be read without a write.
                if (isFrameLocal && isFrameLocal(tex) && !written.count(tex.id))
                    errors.push_back(s + ": reads a target no earlier pass wrote");
            }
        }
        // Marked only after the pass's own draws were checked, so that just earlier passes count
        // as writers. A pass that only clears counts too.
        if (pass.target) written.insert(pass.target.id);
    }
    // Catches draws added before the first pass, and draws left over after the last accepted
    // range.
    if (expectedFirst != frame.draws.size()) errors.push_back("draws outside every pass");
    return errors;
}

}  // namespace engine::render
