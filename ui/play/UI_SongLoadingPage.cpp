#include "ui/play/UI_SongLoadingPage.h"

#include <algorithm>
#include <cmath>

#include "game/songs/RuntimeSongData.h"

void UI_SongLoadingPage::SetProgressView(float value) {
    float v = std::clamp(value, 0.f, 1.f);
    if (progressText) progressText->SetText(std::to_string(static_cast<int>(std::ceil(v * 100.f))) + "%");
    if (progressCover) progressCover->SetFillAmount(v);
}

void UI_SongLoadingPage::SetSongData(RuntimeSongData& data) {
    if (titleText) titleText->SetText(data.title());
    if (authorText) authorText->SetText(data.author());
    if (data.HasCover()) {
        cover = data.cover();
        return;
    }
    engine::Ref<UI_SongLoadingPage> self(this);
    RuntimeSongData* song = &data;
    data.LoadImage([self, song] {
        if (auto* page = self.get()) page->cover = song->cover();
    });
}
