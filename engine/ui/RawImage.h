#pragma once
// An image that shows a whole texture (a song cover, the player's picture) rather than a sprite of the atlas,
// or the picture a camera draws into a render texture (the renderer binds the one drawn this frame).
// It keeps what it shows alive while it shows it.
#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

class RawImage : public Cloneable<RawImage, Image> {
public:
    RawImage() = default;
    RawImage(const RawImage& o);

    const Texture2D* texture() const { return texture_.get(); }
    const std::shared_ptr<const Texture2D>& sharedTexture() const { return texture_; }
    // None shows the plain rectangle in the image's colour. Either a texture or a render texture shows:
    // setting one (even to none) lets go of the other.
    void SetTexture(std::shared_ptr<const Texture2D> texture);
    const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }
    void SetRenderTexture(std::shared_ptr<RenderTexture> texture);
    // The part of the texture shown, as fractions of its size (from its bottom-left corner).
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r);

private:
    void Rebind();

    std::shared_ptr<const Texture2D> texture_;
    std::shared_ptr<RenderTexture> renderTexture_;
    std::shared_ptr<Sprite> sprite_;
    Rect uvRect_{0.f, 0.f, 1.f, 1.f};
};

}  // namespace engine::ui
