#include "engine/ui/RawImage.h"

namespace engine::ui {

RawImage::RawImage(const RawImage& o)
    : Cloneable<RawImage, Image>(o), texture_(o.texture_), renderTexture_(o.renderTexture_), uvRect_(o.uvRect_) {
    SetSprite(nullptr);
    Rebind();
}

void RawImage::SetTexture(std::shared_ptr<const Texture2D> texture) {
    if (texture == texture_ && !renderTexture_) return;
    texture_ = std::move(texture);
    renderTexture_.reset();
    Rebind();
}

void RawImage::SetRenderTexture(std::shared_ptr<RenderTexture> texture) {
    if (texture == renderTexture_ && !texture_) return;
    renderTexture_ = std::move(texture);
    texture_.reset();
    Rebind();
}

void RawImage::SetUvRect(Rect r) {
    uvRect_ = r;
    Rebind();
}

void RawImage::Rebind() {
    if (!texture_) {
        // A render texture has no pixels here: the draw list maps the plain rectangle onto it.
        sprite_.reset();
        SetSprite(nullptr);
        return;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture_.get();
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    sprite->rect = {uvRect_.x * w, uvRect_.y * h, uvRect_.width * w, uvRect_.height * h};
    // The old sprite goes only after the image has let go of it.
    SetSprite(sprite.get());
    sprite_ = std::move(sprite);
}

}  // namespace engine::ui
