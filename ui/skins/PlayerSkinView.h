#pragma once
// A character wearing a head, a body paint and a board paint that follows every equip and try-on of the
// skins. The skin screen's preview is one: the play's rider (its procedural head, body and board meshes)
// built away from the scene on its own layer, filmed by its own camera into a texture.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

class PlayerSkinData;

class PlayerSkinView : public engine::Cloneable<PlayerSkinView> {
public:
    // The layer the preview's rider lives on; only its own camera draws it.
    static constexpr int kPreviewLayer = 8;

    PlayerSkinView() = default;
    PlayerSkinView(const PlayerSkinView& o) : engine::Cloneable<PlayerSkinView>(o), isUIPreview(o.isUIPreview) {}

    PlayerSkinData* playerSkinData = nullptr;  // injected
    bool isUIPreview = false;
    engine::Ref<engine::MeshRenderer> bodyRenderer, boardRenderer, headRenderer;
    // What the view shows now.
    std::string currentShownHead, currentShownBodyPaint, currentShownBoardPaint;
    // The preview's picture (null for characters of the scene).
    std::shared_ptr<engine::RenderTexture> previewTexture;

    // The preview character: the rider's meshes under `parent`, on the preview layer, with a camera facing it
    // that draws a picture of `size` pixels (the shape of the image that shows it).
    static PlayerSkinView* CreatePreview(engine::World& world, engine::Transform* parent,
                                         engine::Vector2 size = {512.f, 640.f});

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;

    void SetHead(const std::string& id);
    void SetBodyPaint(const std::string& id);
    void SetBoardPaint(const std::string& id);
    // Shows the player's equipped head, body paint and board paint.
    void LoadSavedSet();

private:
    void Follow();
    std::vector<engine::Connection> follow_;
};
