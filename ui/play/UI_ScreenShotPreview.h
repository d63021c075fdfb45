#pragma once
// Plays back the clip recorded of the last play in a small panel, with a button that opens the "Share" page;
// the panel grows while that page is open.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class GifManager;
namespace ZelkorGames::ViewSystem {
class ViewElement;
}

class UI_ScreenShotPreview
    : public engine::Cloneable<UI_ScreenShotPreview, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_ScreenShotPreview() = default;
    UI_ScreenShotPreview(const UI_ScreenShotPreview& o)
        : engine::Cloneable<UI_ScreenShotPreview, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          sizeBig(o.sizeBig), sizeSmall(o.sizeSmall), paths_(o.paths_) {}

    static constexpr const char* kSharePage = "Share";

    engine::Ref<engine::ui::RawImage> target;
    engine::Ref<engine::ui::RectTransform> loading;  // the loading indicator
    engine::Ref<engine::ui::Button> shareButton;
    engine::Ref<engine::ui::RectTransform> rect;     // the panel; its own when not set
    GifManager* gifManager = nullptr;                // the scene's when not set
    engine::Vector2 sizeBig{550.f, 550.f};
    engine::Vector2 sizeSmall{300.f, 300.f};

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnStartShow() override;
    void OnStartLeave() override;
    void OnChangePage(bool show) override;

    void OpenShare();

private:
    GifManager* Gif();
    void SetLoading(bool on);
    ScreenPaths paths_;
    engine::Connection click_;
};
