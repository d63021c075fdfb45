#pragma once
// The video panel of a lesson page: its loading picture until the clip is ready, then the clip.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class UI_TutorialVideo : public engine::Cloneable<UI_TutorialVideo, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_TutorialVideo() = default;
    UI_TutorialVideo(const UI_TutorialVideo& o)
        : engine::Cloneable<UI_TutorialVideo, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          videoClip(o.videoClip),
          paths_(o.paths_) {}

    engine::Ref<engine::video::VideoPlayer> videoPlayer;
    engine::Ref<engine::ui::Image> loadingImage;
    engine::Ref<engine::ui::RawImage> videoImage;
    std::string videoClip;  // the clip's file under the assets folder

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    // A clip still being read when the page leaves is given up (read again if the page shows again).
    void OnStartLeave() override;
    void prepareComplete(engine::video::VideoPlayer& player);

private:
    ScreenPaths paths_;
    engine::Connection prepared_;
};
