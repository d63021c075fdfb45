/*
 * Fills the loading overlay from two independent calls: SetSongData sets the texts and cover, and
 * SetProgressView sets the percentage and moves the dark cover's edge. A cover that has to be
 * loaded arrives later through a callback, which is checked against the song shown at that moment.
 */
#include "ui/play/UI_SongLoadingPage.h"

#include <algorithm>
#include <cmath>

#include "game/songs/RuntimeSongData.h"
#include "ui/common/UiAssets.h"

void UI_SongLoadingPage::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"textSongTitle", "textSongAuthor", "textProgress", "coverProgress", "cover"});
}

void UI_SongLoadingPage::Awake() {
    paths_.Bind(*this, "textSongTitle", textSongTitle);
    paths_.Bind(*this, "textSongAuthor", textSongAuthor);
    paths_.Bind(*this, "textProgress", textProgress);
    paths_.Bind(*this, "coverProgress", coverProgress);
    paths_.Bind(*this, "cover", cover);
}

void UI_SongLoadingPage::SetProgressView(float value) {
    // NaN passes through clamp unchanged and has no defined conversion to int, so it counts as 0.
    // Rounding up means 0.421 shows 43%, and 100% can appear slightly before the value reaches 1.
    const float v = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
    if (auto* t = textProgress.get()) t->SetText(std::to_string(static_cast<int>(std::ceil(v * 100.f))) + "%");
    if (auto* rt = coverProgress.get()) rt->SetAnchorMin({rt->anchorMin().x, v});
}

void UI_SongLoadingPage::SetSongData(RuntimeSongData& data) {
    // Set before the load starts, because the callback compares its song with this one.
    shown_ = engine::Ref<RuntimeSongData>(&data);
    if (auto* t = textSongTitle.get()) t->SetText(UiAssets::EscapeRichText(data.title()));
    if (auto* t = textSongAuthor.get()) t->SetText(UiAssets::EscapeRichText(data.author()));
    if (!data.HasCover()) {
        engine::Ref<UI_SongLoadingPage> self(this);
        engine::Ref<RuntimeSongData> song(&data);
        data.LoadImage([self, song] {
            UI_SongLoadingPage* page = self.get();
            RuntimeSongData* s = song.get();
            // Only while the page still shows the song the cover is for.
            if (page && s && page->shown_.get() == s) page->ShowCover(*s);
        });
    }
    // Runs even while a load is pending, so the previous song's cover does not stay up behind the
    // new title.
    ShowCover(data);
}

void UI_SongLoadingPage::ShowCover(const RuntimeSongData& data) {
    auto* c = cover.get();
    if (!c) return;
    c->SetTexture(UiAssets::CoverTexture(data.cover()));
    // Without a cover the page's own backdrop shows through.
    c->SetEnabled(c->texture() != nullptr);
}
