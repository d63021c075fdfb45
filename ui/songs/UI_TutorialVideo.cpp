/*
 * Swaps a loading picture for a video once the player reports its clip ready. Awake binds the
 * elements and subscribes to the player, OnStartShow resets the pictures and hands over the clip,
 * and prepareComplete makes the swap.
 */
#include "ui/songs/UI_TutorialVideo.h"

void UI_TutorialVideo::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"videoPlayer", "loadingImage", "videoImage"});
    // A missing or non-string entry leaves videoClip as it was.
    if (auto it = fields.find("videoClip"); it != fields.end() && it->is_string()) videoClip = it->get<std::string>();
}

void UI_TutorialVideo::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "videoPlayer", videoPlayer);
    paths_.Bind(*this, "loadingImage", loadingImage);
    paths_.Bind(*this, "videoImage", videoImage);
    prepared_.Disconnect();
    if (auto* player = videoPlayer.get())
        prepared_ = player->prepareCompleted.Connect([this](engine::video::VideoPlayer& p) { prepareComplete(p); });
}

void UI_TutorialVideo::OnDestroy() {
    prepared_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_TutorialVideo::OnStartShow() {
    // Both pictures are reset before SetClip starts the clip, so prepareComplete always follows
    // the reset and an earlier showing's picture stays hidden.
    if (auto* image = videoImage.get()) image->SetEnabled(false);
    if (auto* image = loadingImage.get()) image->SetEnabled(true);
    if (auto* player = videoPlayer.get()) player->SetClip(videoClip);
}

void UI_TutorialVideo::OnStartLeave() {
    ViewElementLifeCycle::OnStartLeave();
    // Only a clip still preparing is released here; one already prepared is left with the player.
    if (auto* player = videoPlayer.get(); player && player->isPreparing()) player->Release();
}

void UI_TutorialVideo::prepareComplete(engine::video::VideoPlayer& player) {
    if (auto* image = loadingImage.get()) image->SetEnabled(false);
    if (auto* image = videoImage.get()) {
        image->SetTexture(player.texture());
        image->SetEnabled(true);
    }
}
