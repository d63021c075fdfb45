#pragma once
// The overlay page "SettingWindow": switches for sound effects, music, vibration, the arrow hint and the
// graphics level, the steering sensitivity with its presets, three effect levels, and buttons for the credits,
// the social pages, the cloud-save box, the language box, a problem report and the two legal pages. Every
// change goes straight to the game settings; the box keeps no settings of its own.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "framework/Utility/Palette.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace engine::ui {
class Text;
}
namespace platform {
class Localize;
}

class UI_SettingBox : public engine::Cloneable<UI_SettingBox, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr const char* kPage = "SettingWindow";
    static constexpr float kSensitiveMid = 0.35f;
    static constexpr float kSensitiveHigh = 0.6f;
    // A burst of taps on the hidden button closes after this long without a tap.
    static constexpr double kBurstGap = 0.25;

    // What the box opens outside its own pages (an empty one does nothing). The social pages are the
    // start-up's outside links; the report form and the mediation debugger are filled in where they exist.
    struct Actions {
        std::function<void()> openFacebook, openTwitter, openDiscord;
        std::function<void()> createUserReport;
        std::function<void()> openMediationDebugger;
    };
    static Actions DefaultActions();
    static inline Actions actions = DefaultActions();

    UI_SettingBox() = default;
    UI_SettingBox(const UI_SettingBox& o)
        : engine::Cloneable<UI_SettingBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          privacyPolicyUrl(o.privacyPolicyUrl),
          serviceTermsUrl(o.serviceTermsUrl),
          paletteOnName_(o.paletteOnName_),
          paletteOffName_(o.paletteOffName_),
          paths_(o.paths_) {}

    engine::Ref<engine::ui::Toggle> musicToggle, sfxToggle, vibratorToggle, arrowHintToggle, graphicToggle;
    engine::Ref<engine::ui::Slider> sensitiveSlider;
    engine::Ref<engine::ui::Text> sensitiveValueText;
    engine::Ref<engine::ui::Button> btnSensitiveMid, btnSensitiveHigh, btnSensitiveCustom;
    engine::Ref<ZelkorGames::PaletteControl> paletteSensitiveMid, paletteSensitiveHigh, paletteSensitiveCustom;
    ZelkorGames::SelectablePalette* paletteColorOn = nullptr;
    ZelkorGames::SelectablePalette* paletteColorOff = nullptr;
    std::vector<engine::Ref<engine::ui::Button>> btnVFX;
    std::vector<engine::Ref<ZelkorGames::PaletteControl>> paletteVFX;
    engine::Ref<engine::ui::Button> creditBtn, scFacbookBtn, scTwitterBtn, scDiscordBtn, backBtn, reportBtn;
    engine::Ref<engine::ui::Button> btnPrivacyPolicy, btnServiceTerms, btnCloudSaveBtn, languageSettingBtn, debugBtn;
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> languageBox;
    engine::Ref<platform::Localize> languageLabel;
    engine::Ref<engine::ui::Text> versionText;
    std::string privacyPolicyUrl = "https://tuneway.example.org/privacy";
    std::string serviceTermsUrl = "https://tuneway.example.org/terms";
    bool clickBuffer = false;

    // The app's version, "-" and the running platform's name.
    static std::string versionString();
    // Sets every shown value from the settings.
    void RefreshView();
    void OnSensitiveValueChanged(float value);
    void OnVFXClick(int level);
    void TryTriggerMaxDebug();

    // Template: every control above as a path ("btnVFX", "paletteVFX" as lists), the palette names
    // "paletteColorOn" and "paletteColorOff", the link values "privacyPolicyUrl" and "serviceTermsUrl".
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnStartShow() override;

private:
    void SetPalette(engine::Ref<ZelkorGames::PaletteControl>& control, bool on);
    void LightSensitivePreset(int percent);

    std::string paletteOnName_ = "Green";
    std::string paletteOffName_ = "Blue";
    ScreenPaths paths_;
    engine::ConnectionList wiring_;
    int marks_ = 0;
    double lastMark_ = 0.0;
};
