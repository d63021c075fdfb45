/*
 * Reads which placement an advert slot belongs to, binds its views, shows the loading indicator
 * and maps the placement to an ad unit; a failed load goes to the owner's callback.
 */
#include "ui/common/UI_NativeAd.h"

#include "meta/services/ServiceIds.h"

void UI_NativeAd::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"loading", "adChoices", "icon", "headline", "body", "actionText", "action", "marginFixer"});
    std::string p;
    screen_fields::Read(fields, "placement", p);
    // An unknown or absent name leaves the placement as it was, SongList by default.
    if (p == "SongList") placement = NativeAdPlacement::SongList;
    if (p == "GenerateSong") placement = NativeAdPlacement::GenerateSong;
}

void UI_NativeAd::Awake() {
    paths_.Bind(*this, "loading", loading);
    paths_.Bind(*this, "adChoices", adChoices);
    paths_.Bind(*this, "icon", icon);
    paths_.Bind(*this, "headline", headline);
    paths_.Bind(*this, "body", body);
    paths_.Bind(*this, "actionText", actionText);
    paths_.Bind(*this, "action", action);
    paths_.Bind(*this, "marginFixer", marginFixer);
    if (auto* l = loading.get()) l->SetActive(true);
}

std::string UI_NativeAd::adUnitId() const {
    switch (placement) {
        case NativeAdPlacement::SongList: return ServiceIds::Ads::NativeAdId_SongList();
        case NativeAdPlacement::GenerateSong: return ServiceIds::Ads::NativeAdId_AISong();
    }
    return "";
}

void UI_NativeAd::AdLoadFaild() {
    // Runs before the flag is set, so the callback still reads isLoadFaild as false on the first
    // failure.
    if (OnLoadFaild) OnLoadFaild();
    isLoadFaild = true;
}
