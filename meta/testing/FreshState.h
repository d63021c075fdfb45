#pragma once
// A fresh install for one test: empty in-memory stored settings, the settings caches forgotten, the desktop
// platform. Restores the platform when it goes.
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/settings/SettingController.h"

namespace meta_testing {

class FreshState {
public:
    FreshState() {
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::ResetForTesting();
        SettingController::ResetCacheForTests();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }
    ~FreshState() {
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::ResetForTesting();
        SettingController::ResetCacheForTests();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }
    FreshState(const FreshState&) = delete;
    FreshState& operator=(const FreshState&) = delete;
};

}  // namespace meta_testing
