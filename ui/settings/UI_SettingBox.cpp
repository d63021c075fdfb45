/*
 * Connects the controls of the settings page to SettingController in both directions. Configure
 * reads paths, palette names and links, Awake resolves them, and Start attaches the handlers; each
 * time the page starts to show, RefreshView copies the stored settings back into the controls. The
 * sensitivity presets go through the slider, so its change handler is the one place that rounds,
 * displays and stores the value. Links outside the page run through the shared actions table. Taps
 * on the debug button are only flagged by the click handler, and Update groups them into bursts by
 * time.
 */
#include "ui/settings/UI_SettingBox.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "meta/services/ServiceAPI.h"
#include "meta/services/WebViewInstance.h"
#include "meta/settings/SettingController.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/common/UiAssets.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {
void ShowOverlay(const char* page) {
    if (auto* view = ViewController::Instance.get()) view->ShowOverlayViewPage(page);
}

// Calling an empty std::function throws, so an action that was not filled in is skipped here.
void Run(const std::function<void()>& action) {
    if (action) action();
}
}  // namespace

// createUserReport and openMediationDebugger stay empty in this set, so their triggers open
// nothing until a function is assigned.
UI_SettingBox::Actions UI_SettingBox::DefaultActions() {
    Actions a;
    a.openFacebook = [] { ServiceAPI::OpenFacebook(); };
    a.openTwitter = [] { ServiceAPI::OpenTwitter(); };
    a.openDiscord = [] { ServiceAPI::OpenDiscord(); };
    return a;
}

void UI_SettingBox::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"musicToggle", "sfxToggle", "vibratorToggle", "arrowHintToggle", "graphicToggle", "sensitiveSlider",
                         "sensitiveValueText", "btnSensitiveMid", "btnSensitiveHigh", "btnSensitiveCustom", "btnVFX", "paletteVFX",
                         "creditBtn", "scFacbookBtn", "scTwitterBtn", "scDiscordBtn", "backBtn", "reportBtn", "btnPrivacyPolicy",
                         "btnServiceTerms", "btnCloudSaveBtn", "languageSettingBtn", "languageBox", "languageLabel", "versionText",
                         "debugBtn"});
    // Only the palette names are kept at this point; Awake looks them up. The names are also what
    // a copy of the box takes over, so each clone resolves its own pointers.
    screen_fields::Read(fields, "paletteColorOn", paletteOnName_);
    screen_fields::Read(fields, "paletteColorOff", paletteOffName_);
    screen_fields::Read(fields, "privacyPolicyUrl", privacyPolicyUrl);
    screen_fields::Read(fields, "serviceTermsUrl", serviceTermsUrl);
}

void UI_SettingBox::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "musicToggle", musicToggle);
    paths_.Bind(*this, "sfxToggle", sfxToggle);
    paths_.Bind(*this, "vibratorToggle", vibratorToggle);
    paths_.Bind(*this, "arrowHintToggle", arrowHintToggle);
    paths_.Bind(*this, "graphicToggle", graphicToggle);
    paths_.Bind(*this, "sensitiveSlider", sensitiveSlider);
    paths_.Bind(*this, "sensitiveValueText", sensitiveValueText);
    paths_.Bind(*this, "btnSensitiveMid", btnSensitiveMid);
    paths_.Bind(*this, "btnSensitiveHigh", btnSensitiveHigh);
    paths_.Bind(*this, "btnSensitiveCustom", btnSensitiveCustom);
    // The same three paths are bound a second time, now to the palette control found there: one
    // object serves as both the button and its highlight.
    paths_.Bind(*this, "btnSensitiveMid", paletteSensitiveMid);
    paths_.Bind(*this, "btnSensitiveHigh", paletteSensitiveHigh);
    paths_.Bind(*this, "btnSensitiveCustom", paletteSensitiveCustom);
    paths_.BindList(*this, "btnVFX", btnVFX);
    paths_.BindList(*this, "paletteVFX", paletteVFX);
    paths_.Bind(*this, "creditBtn", creditBtn);
    paths_.Bind(*this, "scFacbookBtn", scFacbookBtn);
    paths_.Bind(*this, "scTwitterBtn", scTwitterBtn);
    paths_.Bind(*this, "scDiscordBtn", scDiscordBtn);
    paths_.Bind(*this, "backBtn", backBtn);
    paths_.Bind(*this, "reportBtn", reportBtn);
    paths_.Bind(*this, "btnPrivacyPolicy", btnPrivacyPolicy);
    paths_.Bind(*this, "btnServiceTerms", btnServiceTerms);
    paths_.Bind(*this, "btnCloudSaveBtn", btnCloudSaveBtn);
    paths_.Bind(*this, "languageSettingBtn", languageSettingBtn);
    paths_.Bind(*this, "languageBox", languageBox);
    paths_.Bind(*this, "languageLabel", languageLabel);
    paths_.Bind(*this, "versionText", versionText);
    paths_.Bind(*this, "debugBtn", debugBtn);
    // The lookup has to come after Configure, which may have replaced the default names, and
    // before SetPalette first uses the results.
    paletteColorOn = UiAssets::Palette(paletteOnName_);
    paletteColorOff = UiAssets::Palette(paletteOffName_);
}

void UI_SettingBox::Start() {
    // The language row names the language in use, also right after the player picked another one.
    wiring_ += platform::Localization::OnLocalize().Connect([this] {
        if (auto* label = languageLabel.get()) label->SetTerm("Language/" + platform::Localization::CurrentLanguage());
    });
    // A control that was not bound is skipped, so a template may leave some out. The connection is
    // kept in wiring_, which lets OnDestroy drop them all together.
    const auto toggle = [this](engine::Ref<engine::ui::Toggle>& t, std::function<void(bool)> action) {
        if (auto* c = t.get()) wiring_ += c->onValueChanged.Connect(std::move(action));
    };
    toggle(sfxToggle, [](bool on) { SettingController::SetSetting(BoolSetting::SFX, on); });
    toggle(musicToggle, [](bool on) { SettingController::SetSetting(BoolSetting::Music, on); });
    toggle(vibratorToggle, [](bool on) { SettingController::SetSetting(BoolSetting::Vibration, on); });
    toggle(arrowHintToggle, [](bool on) { SettingController::SetSetting(BoolSetting::ArrowHint, on); });
    toggle(graphicToggle, [](bool on) {
        // The level is stored before the render scale is set, so the scale call can already read
        // the new choice.
        SettingController::SetSetting(BoolSetting::GraphicLevel, on);
        SettingController::AutoSetRenderScale();
    });
    if (auto* s = sensitiveSlider.get()) wiring_ += s->onValueChanged.Connect([this](float v) { OnSensitiveValueChanged(v); });

    const auto click = [this](engine::Ref<engine::ui::Button>& b, std::function<void()> action) {
        if (auto* c = b.get()) wiring_ += c->onClick.Connect(std::move(action));
    };
    // The mid and high presets only move the slider. Its change event does the rest: 0.35 reaches
    // OnSensitiveValueChanged, becomes 35, and is shown, matched against the presets and stored
    // there.
    click(btnSensitiveMid, [this] {
        if (auto* s = sensitiveSlider.get()) s->SetValue(kSensitiveMid);
    });
    click(btnSensitiveHigh, [this] {
        if (auto* s = sensitiveSlider.get()) s->SetValue(kSensitiveHigh);
    });
    click(btnSensitiveCustom, [this] {
        // Custom has no value of its own, so the slider and the stored setting stay as they are
        // and only the highlight moves. The next slider change works the highlight out again from
        // the percentage.
        SetPalette(paletteSensitiveMid, false);
        SetPalette(paletteSensitiveHigh, false);
        SetPalette(paletteSensitiveCustom, true);
    });
    // The index is captured by value because the closure outlives the loop; it is also the effect
    // level that gets stored, so the order of the button list matters.
    for (std::size_t i = 0; i < btnVFX.size(); ++i) click(btnVFX[i], [this, i] { OnVFXClick(static_cast<int>(i)); });
    click(creditBtn, [] { ShowOverlay("Credit"); });
    click(btnCloudSaveBtn, [] { ShowOverlay("CloudSave"); });
    // The shared actions are read at the moment of the click, so one assigned after Start still
    // takes effect.
    click(scFacbookBtn, [] { Run(actions.openFacebook); });
    click(scTwitterBtn, [] { Run(actions.openTwitter); });
    click(scDiscordBtn, [] { Run(actions.openDiscord); });
    click(languageSettingBtn, [this] {
        if (auto* box = languageBox.get()) box->OnShow(true);
    });
    click(reportBtn, [] {
        Run(actions.createUserReport);
        engine::Log::Warning("Try to report");
    });
    click(btnPrivacyPolicy, [this] { WebViewInstance::Instance()->ShowWeb(privacyPolicyUrl); });
    click(btnServiceTerms, [this] { WebViewInstance::Instance()->ShowWeb(serviceTermsUrl); });
    click(backBtn, [] {
        if (auto* view = ViewController::Instance.get()) view->LeaveOverlayViewPage(kPage);
    });
    click(debugBtn, [this] { TryTriggerMaxDebug(); });
}

void UI_SettingBox::OnDestroy() {
    // The handlers capture this, and the one on OnLocalize sits on an event outside the box. Left
    // connected, it would be called on a destroyed object at the next language change.
    wiring_.Clear();
    ViewElementLifeCycle::OnDestroy();
}

void UI_SettingBox::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshView();
}

std::string UI_SettingBox::versionString() {
    return engine::Application::versionString();
}

void UI_SettingBox::RefreshView() {
    // Setting a control to a value it does not show runs its change handling, so the shown values are
    // written back as the player would have set them.
    if (auto* t = musicToggle.get()) t->SetIsOn(SettingController::GetSetting(BoolSetting::Music));
    if (auto* t = sfxToggle.get()) t->SetIsOn(SettingController::GetSetting(BoolSetting::SFX));
    if (auto* t = vibratorToggle.get()) t->SetIsOn(SettingController::GetSetting(BoolSetting::Vibration));
    if (auto* t = arrowHintToggle.get()) t->SetIsOn(SettingController::GetSetting(BoolSetting::ArrowHint));
    // The setting is a whole percentage while the slider works in fractions: a stored 35 is set as
    // 0.35, and the change handler turns it back into 35.
    const int percent = SettingController::GetSetting(IntSetting::SensitiveInt);
    if (auto* s = sensitiveSlider.get()) {
        s->SetValue(static_cast<float>(percent) / 100.f);
        // A slider already at the value raises nothing: the label and presets still follow it.
        if (sensitiveValueText.get() && sensitiveValueText->text().empty()) OnSensitiveValueChanged(s->value());
    }
    if (auto* t = graphicToggle.get()) t->SetIsOn(SettingController::GetSetting(BoolSetting::GraphicLevel));
    const int vfx = SettingController::GetSetting(IntSetting::VFXInt);
    // Palette i stands for level i, so at most one lights up; a stored level outside the list
    // leaves them all off.
    for (std::size_t i = 0; i < paletteVFX.size(); ++i) SetPalette(paletteVFX[i], static_cast<int>(i) == vfx);
    if (auto* label = languageLabel.get()) label->SetTerm("Language/" + platform::Localization::CurrentLanguage());
    if (auto* text = versionText.get()) text->SetText(versionString());
}

void UI_SettingBox::OnSensitiveValueChanged(float value) {
    // Rounding instead of truncating keeps a stored percentage intact when float error puts the
    // product just below a whole number. At a half, 0.125 gives 12.5 and then 12, while 0.375
    // gives 37.5 and then 38.
    const float scaled = value * 100.f;
    // Halves go to the even neighbour (the default rounding mode).
    const int percent = static_cast<int>(std::nearbyint(scaled));
    if (auto* text = sensitiveValueText.get()) text->SetText(std::to_string(percent) + "%");
    LightSensitivePreset(percent);
    SettingController::SetSetting(IntSetting::SensitiveInt, percent);
}

// Exactly one of the three is lit as long as the two default percentages differ: a match lights
// its preset, and any other number lights custom.
void UI_SettingBox::LightSensitivePreset(int percent) {
    const int mid = SettingController::defultSensitiveValue_Mid, high = SettingController::defultSensitiveValue_High;
    SetPalette(paletteSensitiveMid, percent == mid);
    SetPalette(paletteSensitiveHigh, percent == high);
    SetPalette(paletteSensitiveCustom, percent != mid && percent != high);
}

void UI_SettingBox::OnVFXClick(int level) {
    // The highlight is updated here by hand, because these are plain buttons and storing the level
    // does not repaint them in this class.
    SettingController::SetSetting(IntSetting::VFXInt, level);
    for (std::size_t i = 0; i < paletteVFX.size(); ++i) SetPalette(paletteVFX[i], static_cast<int>(i) == level);
    engine::Log::Info("OnVFXClick(" + std::to_string(level) + ")");
}

void UI_SettingBox::SetPalette(engine::Ref<ZelkorGames::PaletteControl>& control, bool on) {
    if (auto* c = control.get()) c->SetPalette(on ? paletteColorOn : paletteColorOff);
}

void UI_SettingBox::TryTriggerMaxDebug() {
    // Only a flag is raised, so several clicks between two updates count as a single mark.
    clickBuffer = true;
}

void UI_SettingBox::Update() {
    // Unscaled time keeps the tap rhythm the same when the game is slowed or paused.
    const double now = engine::Time::unscaledTime();
    // A burst closes once 0.25 s pass without a mark, before this frame's mark could join it.
    if (marks_ > 0 && now - lastMark_ > kBurstGap) {
        // The count is reset before the action runs, so each burst is judged once. Marks at 0.0,
        // 0.2, 0.4 and 0.6 s make four, and the first update later than 0.85 s opens the debugger;
        // three marks end with no effect.
        const int burst = marks_;
        marks_ = 0;
        if (burst > 3) Run(actions.openMediationDebugger);
    }
    // A frame that sees the flag counts one mark and clears it, so a tap is one mark whether it came
    // before or after this update.
    if (clickBuffer) {
        clickBuffer = false;
        ++marks_;
        lastMark_ = now;
    }
}
