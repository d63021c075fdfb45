/*
 * Answers a read from the cache, or the first time from the store under the setting's name, and
 * keeps the result for later reads. Writes go to the store and the cache together, and a write to
 * a switch then raises the change event. The audio hooks rest on the same getter and event, while
 * Init and the render scale derive their values from what the getters return.
 */
#include "meta/settings/SettingController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/audio/AudioController.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

// Through the stored-state store, so the settings travel with the cloud save.
int StoredInt(const std::string& key, int defaultValue) { return PlayerPrefsProvider::GetInt(key, defaultValue); }
void StoreInt(const std::string& key, int value) { PlayerPrefsProvider::SetInt(key, value); }

}  // namespace

const char* ToString(BoolSetting setting) {
    switch (setting) {
        case BoolSetting::SFX: return "SFX";
        case BoolSetting::Music: return "Music";
        case BoolSetting::Vibration: return "Vibration";
        case BoolSetting::Sensitive: return "Sensitive";
        case BoolSetting::GraphicLevel: return "GraphicLevel";
        case BoolSetting::ArrowHint: return "ArrowHint";
    }
    return "";
}

const char* ToString(IntSetting setting) {
    switch (setting) {
        case IntSetting::SensitiveInt: return "SensitiveInt";
        case IntSetting::VFXInt: return "VFXInt";
    }
    return "";
}

SettingChangeEvent SettingController::OnSettingChange;
IntSettingChangeEvent SettingController::OnIntSettingChange;
std::map<BoolSetting, bool> SettingController::boolSettingCache;
std::map<IntSetting, int> SettingController::intSettingCache;
// One empty name: no setting matches, so every switch defaults to on.
const std::vector<std::string> SettingController::defaultOffOption{""};
IRenderScaleTarget* SettingController::renderScaleTarget = nullptr;

bool SettingController::GetSetting(BoolSetting setting) {
    if (auto it = boolSettingCache.find(setting); it != boolSettingCache.end()) return it->second;
    std::string name = ToString(setting);
    bool defaultOff = std::find(defaultOffOption.begin(), defaultOffOption.end(), name) != defaultOffOption.end();
    // Only a stored 1 reads as on; a stored 2 gives off. The result goes to the cache alone, so
    // reading a switch does not fix its default in the store.
    bool isOn = StoredInt(name, defaultOff ? 0 : 1) == 1;
    boolSettingCache[setting] = isOn;
    return isOn;
}

int SettingController::GetSetting(IntSetting setting) {
    if (auto it = intSettingCache.find(setting); it != intSettingCache.end()) return it->second;
    // -1 marks a number that was never stored, which Init recognises by its sign. It is cached
    // like a real value, so a later read returns it until SetSetting or a cache reset.
    int value = StoredInt(ToString(setting), -1);
    intSettingCache[setting] = value;
    return value;
}

void SettingController::SetSetting(BoolSetting setting, bool isOn) {
    StoreInt(ToString(setting), isOn ? 1 : 0);
    boolSettingCache[setting] = isOn;
    // Raised last, so a handler that calls GetSetting already reads the new value.
    OnSettingChange.Invoke(setting, isOn);
}

void SettingController::SetSetting(IntSetting setting, int value) {
    StoreInt(ToString(setting), value);
    intSettingCache[setting] = value;
}

bool SettingController::SwitchSetting(BoolSetting setting) {
    bool isOn = !GetSetting(setting);
    SetSetting(setting, isOn);
    return isOn;
}

void SettingController::AutoSetRenderScale() {
    if (!renderScaleTarget) return;
    // The switch being on selects the lower height: on a screen of 2200 pixels it gives 1100 /
    // 2200 = 0.5, and off gives 1800 / 2200, about 0.82.
    int target = GetSetting(BoolSetting::GraphicLevel) ? defultGraphicLevelScreenHeight_Mid
                                                        : defultGraphicLevelScreenHeight_High;
    int screenHeight = renderScaleTarget->ScreenHeightPixels();
    // A screen no taller than the target keeps whatever scale it had.
    if (target >= screenHeight) return;
    renderScaleTarget->SetRenderScale(static_cast<float>(target) / static_cast<float>(screenHeight));
}

void SettingController::Init() {
    // Any negative number counts as unset. The first value is 60 with Sensitive on, its default,
    // and 35 with it off; later starts find the stored number and keep it, even if the switch has
    // changed since.
    if (GetSetting(IntSetting::SensitiveInt) < 0)
        SetSetting(IntSetting::SensitiveInt,
                   GetSetting(BoolSetting::Sensitive) ? defultSensitiveValue_High : defultSensitiveValue_Mid);
    if (GetSetting(IntSetting::VFXInt) < 0)
        SetSetting(IntSetting::VFXInt, engine::Application::platform() == engine::RuntimePlatform::Android ? 1 : 2);
}

void SettingController::InstallAudioSwitches() {
    // The sound switches share their numbers with the SFX and Music settings.
    AudioController::switches.isOn = [](SoundSwitch s) {
        // The cast goes by number alone, so renumbering either enum would make a sound follow the
        // wrong switch.
        return GetSetting(static_cast<BoolSetting>(static_cast<int>(s)));
    };
    AudioController::switches.subscribe = [](std::function<void(int, bool)> handler) {
        // The handler hears changes of every switch, not only the two sound ones, so it has to
        // look at the number it is given.
        return OnSettingChange.Connect(
            [handler = std::move(handler)](BoolSetting s, bool on) { handler(static_cast<int>(s), on); });
    };
}

void SettingController::ResetCacheForTests() {
    boolSettingCache.clear();
    intSettingCache.clear();
}
