/*
 * Runs each test against a clean process state and its own data folder. SetUp resets the clock,
 * scheduler and coroutines, points the data path and the platform services at a new temp folder,
 * then resets the statics; TearDown undoes this and deletes the folder. In between, a test steps
 * the world with Frame and reads what was logged from the analytics file in that folder.
 */
#pragma once
// A fresh install with the platform stand-ins open over a temporary data folder and a world to run frames in.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/MainThreadDispatcher.h"
#include "framework/Utility/Utility.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/AppOpenAdManagerBehaviour.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/VIPManager.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "meta/services/ServiceIds.h"
#include "meta/testing/FreshState.h"
#include "platform/PlatformServices.h"

namespace meta_testing {

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        ZelkorGames::CoroutineManager::ResetForNewWorld();
        // The random number keeps two runs on one machine from sharing a folder.
        dataDir = std::filesystem::temp_directory_path() / ("services_" + std::to_string(std::random_device{}()));
        // Services that write through the data folder (caches, GIFs, reports) write into this one too.
        savedDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(dataDir.string());
        platform::PlatformServices::Open(dataDir.string());
        ResetStatics();
    }
    void TearDown() override {
        // Runs while the platform services are still open, as it does in SetUp.
        ResetStatics();
        platform::PlatformServices::Close();
        engine::Paths::SetDataDir(savedDataDir);
        std::filesystem::remove_all(dataDir);
        engine::TaskScheduler::Reset();
    }
    // Statics outlive a test, so this runs at both ends: first against leftovers of tests without
    // this fixture, then so that this test leaves none.
    static void ResetStatics() {
        AnalyticsManager::ResetForTests();
        ZelkorGames::GlobalTimer::ResetTimeStamp();
        // ScriptedAds::Install sets this to 0 for the whole process; without this line later tests
        // would lose the wait.
        AdFactory::FixedLoadingTime = 1.f;
        ApplovinAdManager::BannerScene.clear();
        ApplovinAdManager::RewardScene.clear();
        VIPManager::insterstialLastTimeStamp = 0;
        VIPManager::playRewardSound = nullptr;
        CZ_APIController::isVibrationEnable = true;
        AppOpenAdManagerBehaviour::AppTime = 0.0;
        ServiceIds::Reset();
        ZelkorGames::MainThreadDispatcher::Clear();
        ZelkorGames::GameSystem::Utility::SetClock(nullptr);
        engine::Application::SetPaused(false);
        engine::Application::SetFocused(true);
    }

    void Frame(float dt = 0.1f) {
        // Time moves first, so code run by the tick sees this frame's dt.
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // The analytics file's lines, of one service ("firebase", "engine", "appsflyer") when named.
    std::vector<nlohmann::json> AnalyticsLines(const std::string& service = "") const {
        // A file that doesn't exist yet gives an empty list, while a line that isn't valid JSON
        // throws and fails the test.
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / platform::PlatformServices::kAnalyticsFile);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (service.empty() || j.value("service", "") == service) out.push_back(std::move(j));
        }
        return out;
    }
    // The names of the events that reached the analytics service, in order.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& l : AnalyticsLines("firebase"))
            if (l["type"] == "event") out.push_back(l["name"]);
        return out;
    }
    void WriteRemoteConfig(const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk on
        // return; an earlier config is overwritten.
        std::ofstream(dataDir / platform::PlatformServices::kRemoteConfigFile) << text;
    }
    // These three dereference unchecked, so call them only between SetUp and TearDown.
    platform::AdNetwork& Network() { return *platform::PlatformServices::Ads(); }
    platform::NativePlugin& Plugin() { return *platform::PlatformServices::Native(); }
    platform::LocalNotifications& Notifications() { return *platform::PlatformServices::Notifications(); }

    FreshState fresh;
    std::filesystem::path dataDir;
    std::string savedDataDir;
    // Built before SetUp and destroyed after TearDown, when the services are closed and the folder
    // is gone.
    engine::World world;
};

}  // namespace meta_testing
