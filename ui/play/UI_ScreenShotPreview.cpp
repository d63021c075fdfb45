/*
 * Ties the recorded clip's playback to the page life cycle: showing starts the preview on the
 * target image, and leaving stops it. Configure reads the paths and the two panel sizes, and Awake
 * then binds the objects by those paths. When there is no clip to play, the element dismisses
 * itself straight from OnStartShow. Page changes pick the panel's size and whether the share
 * button is there.
 */
#include "ui/play/UI_ScreenShotPreview.h"

#include "framework/GameSystem/ApplicationController.h"
#include "meta/services/GifManager.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

namespace {

// Accepts only an array of exactly two numbers; anything else, such as a missing field or a single
// number, leaves the default in out.
void ReadSize(const nlohmann::json& fields, const char* name, engine::Vector2& out) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

void UI_ScreenShotPreview::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"target", "loading", "shareButton", "rect"});
    ReadSize(fields, "sizeBig", sizeBig);
    ReadSize(fields, "sizeSmall", sizeSmall);
}

void UI_ScreenShotPreview::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "target", target);
    paths_.Bind(*this, "loading", loading);
    paths_.Bind(*this, "shareButton", shareButton);
    paths_.Bind(*this, "rect", rect);
    if (!rect) rect = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    if (auto* b = shareButton.get()) click_ = b->onClick.Connect([this] { OpenShare(); });
}

GifManager* UI_ScreenShotPreview::Gif() {
    // A manager that was found is kept; while none is found, each call looks again, so callers
    // must handle null.
    if (!gifManager)
        if (auto* app = ZelkorGames::GameSystem::ApplicationController::Instance) gifManager = app->GetSceneLifeCycle<GifManager>();
    return gifManager;
}

void UI_ScreenShotPreview::SetLoading(bool on) {
    if (auto* l = loading.get()) l->gameObject()->SetActive(on);
}

void UI_ScreenShotPreview::OpenShare() {
    if (auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get()) views->ShowOverlayViewPage(kSharePage);
}

void UI_ScreenShotPreview::OnStartShow() {
    GifManager* gif = Gif();
    if (gif) gif->StartPreviewGif(target.get(), [this] { SetLoading(true); }, [this] { SetLoading(false); });
    // Nothing was recorded (the lowest effect level, a short song): the panel goes at once.
    if (!gif || !gif->IsGifAvailable())
        if (auto* ve = viewElement.get()) ve->OnLeave(true, false);
}

void UI_ScreenShotPreview::OnStartLeave() {
    if (auto* gif = Gif()) gif->StopPreviewGif();
}

// The argument is ignored and the page's state is asked for afresh, so one handler both grows and
// shrinks the panel: with the default sizes, 550 while sharing and 300 otherwise or without a
// controller.
void UI_ScreenShotPreview::OnChangePage(bool) {
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    const bool sharing = views && views->IsOverPageLive(std::string(kSharePage), false);
    if (auto* r = rect.get()) r->SetSizeDelta(sharing ? sizeBig : sizeSmall);
    // The "Share" page has its own share button; the one that opens it would only open it again.
    if (auto* b = shareButton.get()) b->gameObject()->SetActive(!sharing);
}
