/*
 * Keeps the head, body and board meshes of a rider in step with the skins. Awake finds the skin
 * data and subscribes to its three change events; an event goes to the setter of its part, which
 * notes the id, looks the item up and paints the renderer. LoadSavedSet sends the worn ids through
 * the same setters. CreatePreview builds a separate rider with its own camera and texture but puts
 * no skins on it, so its caller has to load the set or wait for an event.
 */
#include "ui/skins/PlayerSkinView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Injector.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ProceduralMeshes.h"
#include "framework/GameSystem/ApplicationController.h"
#include "meta/economy/PlayerSkinData.h"

namespace {

void SetLayerDeep(engine::GameObject* go, int layer) {
    if (!go) return;
    go->SetLayer(layer);
    for (engine::Transform* child : go->transform()->children()) SetLayerDeep(child->gameObject(), layer);
}

// Without a renderer or an item the old paint stays, so a failed lookup changes no color.
void Paint(engine::MeshRenderer* r, const PlayerSkinItemData* item) {
    if (!r || !item) return;
    r->color = item->color;
    r->emission = item->glow;
}

}  // namespace

namespace {
constexpr float kPreviewTurn = -25.f;
}

PlayerSkinView* PlayerSkinView::CreatePreview(engine::World& world, engine::Transform* parent, engine::Vector2 size) {
    // The rider's own build (see Player::CreatePlayer), far below the road so no scene camera meets it.
    engine::GameObject* root = world.CreateGameObject("PreviewRider", parent);
    root->transform()->SetPosition({0.f, -1000.f, 0.f});
    // The renderers are assigned further down; a setter that ran before that would find none and
    // paint nothing.
    auto* view = root->AddComponent<PlayerSkinView>();
    view->isUIPreview = true;
    auto child = [&world](const char* name, engine::Transform* under, engine::Vector3 local) {
        engine::GameObject* go = world.CreateGameObject(name, under);
        go->transform()->SetLocalPosition(local);
        return go;
    };
    // Turned a little towards the camera, so the board and the figure read apart.
    engine::GameObject* pose = child("Pose", root->transform(), {});
    pose->transform()->SetLocalEulerAngles({0.f, kPreviewTurn, 0.f});
    engine::GameObject* body = child("Body", pose->transform(), {-0.09f, -0.3f, -0.4f});
    auto* bodyMesh = body->AddComponent<engine::MeshRenderer>();
    bodyMesh->mesh = "RiderBody";
    engine::GameObject* head = child("Head", body->transform(), {0.f, engine::render::kRiderHeadHeight, 0.f});
    auto* headMesh = head->AddComponent<engine::MeshRenderer>();
    headMesh->mesh = "RiderHead";
    // The board is carried at the body's feet, so the figure stands on it through every move and turn.
    engine::GameObject* board = child("Board", body->transform(), {});
    board->transform()->SetLocalEulerAngles({0.f, 0.f, -20.f});
    auto* boardMesh = board->AddComponent<engine::MeshRenderer>();
    boardMesh->mesh = "RiderBoard";
    view->bodyRenderer = engine::Ref<engine::MeshRenderer>(bodyMesh);
    view->headRenderer = engine::Ref<engine::MeshRenderer>(headMesh);
    view->boardRenderer = engine::Ref<engine::MeshRenderer>(boardMesh);

    // A little above the rider and looking down at it, as the play's camera does.
    engine::GameObject* eye = child("PreviewCamera", root->transform(), {0.f, 0.35f, -3.6f});
    eye->transform()->SetLocalEulerAngles({4.f, 0.f, 0.f});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.f;
    // The picture is opaque: its sky is the page's own night gradient, so it sits in its frame as a window.
    camera->backgroundColor = engine::Color{0.043f, 0.055f, 0.102f, 1.f};
    camera->horizonColor = engine::Color{0.16f, 0.22f, 0.38f, 1.f};
    camera->cullingMask = 1u << kPreviewLayer;
    // Whole pixels between 16 and 2048, so an image not laid out yet (size 0) still gives a valid
    // 16 by 16 texture. A size beyond the limits loses its shape: 4096 by 1024 becomes 2048 by
    // 1024.
    const int w = std::clamp(static_cast<int>(std::lround(size.x)), 16, 2048);
    const int h = std::clamp(static_cast<int>(std::lround(size.y)), 16, 2048);
    view->previewTexture = std::make_shared<engine::RenderTexture>(w, h);
    view->previewTexture->name = "SkinPreview";
    camera->targetTexture = view->previewTexture;
    // Done last, once the whole tree exists: an object added after this would stay off the layer
    // and out of the picture.
    SetLayerDeep(root, kPreviewLayer);
    return view;
}

void PlayerSkinView::VisitInjections(engine::Injector& injector) { injector.Field(playerSkinData); }

void PlayerSkinView::Awake() {
    // An injected asset is kept; otherwise the application controller is asked. With neither,
    // Follow subscribes to nothing and the setters just note the ids.
    if (!playerSkinData)
        if (auto* app = ZelkorGames::GameSystem::ApplicationController::Instance)
            playerSkinData = app->GetDataAssetLifeCycle<PlayerSkinData>();
    Follow();
}

// The handlers hold this view's pointer, so they must go before it does.
void PlayerSkinView::OnDestroy() { follow_.clear(); }

void PlayerSkinView::Follow() {
    // Dropped first, so that a second call does not handle a change twice.
    follow_.clear();
    if (!playerSkinData) return;
    follow_.push_back(playerSkinData->OnHeadChange.Connect([this](const std::string& id) { SetHead(id); }));
    follow_.push_back(playerSkinData->OnBodyChange.Connect([this](const std::string& id) { SetBodyPaint(id); }));
    follow_.push_back(playerSkinData->OnBoardChange.Connect([this](const std::string& id) { SetBoardPaint(id); }));
}

void PlayerSkinView::SetHead(const std::string& id) {
    currentShownHead = id;
    if (!playerSkinData) return;
    auto* item = dynamic_cast<PlayerSkinItemData_Head*>(playerSkinData->GetHeadData(id));
    auto* r = headRenderer.get();
    // With no head item or no renderer the mesh and its place stay as they were, though
    // currentShownHead already has the new id.
    if (!item || !r) return;
    Paint(r, item);
    r->mesh = item->obj.empty() ? "RiderHead" : item->obj;
    engine::Transform* t = r->transform();
    // The item's position is an offset from the bare head's height, the same height CreatePreview
    // uses. Position, rotation and scale are set outright, so nothing of the previous head's
    // placing remains.
    t->SetLocalPosition(engine::Vector3{0.f, engine::render::kRiderHeadHeight, 0.f} + item->position);
    t->SetLocalEulerAngles(item->rotation);
    t->SetLocalScale(item->scale);
    if (isUIPreview) SetLayerDeep(r->gameObject(), kPreviewLayer);
}

void PlayerSkinView::SetBodyPaint(const std::string& id) {
    currentShownBodyPaint = id;
    if (playerSkinData) Paint(bodyRenderer.get(), playerSkinData->GetBodyPaintData(id));
}

void PlayerSkinView::SetBoardPaint(const std::string& id) {
    currentShownBoardPaint = id;
    if (playerSkinData) Paint(boardRenderer.get(), playerSkinData->GetBoardPaintData(id));
}

void PlayerSkinView::LoadSavedSet() {
    if (!playerSkinData) return;
    auto& worn = playerSkinData->playerStatus;
    SetHead(worn.CurrentHead());
    SetBodyPaint(worn.CurrentBody());
    SetBoardPaint(worn.CurrentBoard());
}
