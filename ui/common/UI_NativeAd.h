#pragma once
// A slot for a native advert in a list: its ad unit by placement, a loading indicator shown from the start, and
// the views an advert would fill. Nothing fills them yet; a failed load runs OnLoadFaild.
#include <functional>
#include <string>

#include "engine/ui/Image.h"
#include "ui/common/ScreenFields.h"

enum class NativeAdPlacement { SongList = 0, GenerateSong = 1 };

class UI_NativeAd : public engine::Cloneable<UI_NativeAd> {
public:
    NativeAdPlacement placement = NativeAdPlacement::SongList;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::ui::Image> adChoices, icon;
    engine::Ref<engine::ui::Text> headline, body, actionText;
    engine::Ref<engine::GameObject> action;
    engine::Ref<engine::GameObject> marginFixer;
    std::function<void()> OnLoadFaild;
    bool isLoadFaild = false;

    UI_NativeAd() = default;
    UI_NativeAd(const UI_NativeAd& o) : engine::Cloneable<UI_NativeAd>(o), placement(o.placement), paths_(o.paths_) {}

    // The native ad unit of the placement, empty for any other.
    std::string adUnitId() const;
    void AdLoadFaild();

    void Awake() override;
    // Template: "placement" ("SongList" or "GenerateSong"); "loading", "adChoices", "icon", "headline", "body",
    // "actionText", "action", "marginFixer" as paths.
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
};
