#pragma once
// The player's game settings: six switches and two numbers, each stored under its own name, read through a
// cache that lives for the whole run, and announced on change. Everything is static; the scene object exists
// only so that Init fills in the first-run values at start-up.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/GameSystem/LifeCycles.h"

enum class BoolSetting { SFX = 0, Music = 1, Vibration = 2, Sensitive = 3, GraphicLevel = 4, ArrowHint = 5 };
enum class IntSetting { SensitiveInt = 0, VFXInt = 1 };

const char* ToString(BoolSetting setting);
const char* ToString(IntSetting setting);

using SettingChangeEvent = engine::Event<BoolSetting, bool>;
using IntSettingChangeEvent = engine::Event<IntSetting, int>;

// What AutoSetRenderScale works on: the screen and the render pipeline's scale.
class IRenderScaleTarget {
public:
    virtual ~IRenderScaleTarget() = default;
    virtual int ScreenHeightPixels() const = 0;
    virtual void SetRenderScale(float scale) = 0;
};

class SettingController : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    static constexpr int defultSensitiveValue_High = 60;
    static constexpr int defultSensitiveValue_Mid = 35;
    static constexpr int defultGraphicLevelScreenHeight_Mid = 1100;
    static constexpr int defultGraphicLevelScreenHeight_High = 1800;

    static bool GetSetting(BoolSetting setting);
    static int GetSetting(IntSetting setting);
    // Stores, caches and raises OnSettingChange, also when the value did not change.
    static void SetSetting(BoolSetting setting, bool isOn);
    // Stores and caches; raises nothing.
    static void SetSetting(IntSetting setting, int value);
    // Flips the switch (raising the event) and returns the new value.
    static bool SwitchSetting(BoolSetting setting);

    // Fits the render scale to the GraphicLevel switch on the installed target; nothing without one.
    static void AutoSetRenderScale();
    static void SetRenderScaleTarget(IRenderScaleTarget* target) { renderScaleTarget = target; }

    // Start-up: first values of SensitiveInt and VFXInt where none are stored.
    void Init() override;
    // Gives the audio output the SFX and Music switches and their changes (the program does so at boot).
    static void InstallAudioSwitches();

    static SettingChangeEvent OnSettingChange;
    // Declared beside OnSettingChange for screens that may want it; nothing raises it.
    static IntSettingChangeEvent OnIntSettingChange;

    // Forgets the caches (tests start a fresh run with it).
    static void ResetCacheForTests();

private:
    static std::map<BoolSetting, bool> boolSettingCache;
    static std::map<IntSetting, int> intSettingCache;
    static const std::vector<std::string> defaultOffOption;
    static IRenderScaleTarget* renderScaleTarget;
};
