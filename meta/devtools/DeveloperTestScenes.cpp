/*
 * Builds two small test scenes in code and loads them additively beside whatever the world is
 * running. Open registers a builder under the scene's name when the name is still unknown, then
 * loads it; the builder fills the new scene with a root object, its children and the component
 * under test. Close and Root find the scene by its name again, so no pointer to an open scene is
 * kept here.
 */
#include "meta/devtools/DeveloperTestScenes.h"
#if defined(TUNEWAY_DEVELOPER)

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "meta/devtools/AudioOutputTester.h"
#include "meta/devtools/NetworkCheckExample.h"

namespace DeveloperTestScenes {

namespace {

constexpr int kRate = 48000;

// A sine tone with short fades, so that neither the tick nor the loop's seam clicks.
std::shared_ptr<engine::audio::AudioClip> Tone(const char* name, float hz, float seconds, float gain) {
    const int frames = static_cast<int>(seconds * kRate);
    // A fade lasts 240 samples (5 ms), or a quarter of the clip when that is shorter. The 0.08 s
    // tick has 3840 frames, so it gets the full 240 at both ends.
    const int fade = std::min(frames / 4, kRate / 200);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The lowest of full level, the rise from the start and the fall to the end, so the first
        // and last samples are silent. A clip under four frames has no fade, and the test keeps it
        // from dividing by zero.
        const float edge = fade > 0 ? std::min({1.f, static_cast<float>(i) / fade, static_cast<float>(frames - 1 - i) / fade}) : 1.f;
        samples[static_cast<std::size_t>(i)] =
            gain * edge * std::sin(2.f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
    }
    return engine::audio::AudioClip::FromSamples(name, std::move(samples), 1, kRate);
}

void BuildAudioOutput(engine::World& world, engine::Scene& scene) {
    engine::GameObject* root = world.CreateGameObject("AudioOutputTester", nullptr, &scene);
    for (const char* name : {kTouchPlay, kMainPlay, kRecording, kMuteVideo}) {
        engine::GameObject* b = world.CreateGameObject(name, root->transform(), &scene);
        b->AddComponent<engine::ui::Image>();
        b->AddComponent<engine::ui::Button>();
    }
    auto* volume = world.CreateGameObject(kVolume, root->transform(), &scene)->AddComponent<engine::ui::Slider>();
    volume->SetValueWithoutNotify(1.f);
    // Added after the buttons and the slider, so they already exist under the root when the tester
    // is created.
    auto* tester = root->AddComponent<AudioOutputTester>();
    tester->testClip1 = Tone("TestTick", 880.f, 0.08f, 0.5f);
    tester->testClip2 = Tone("TestLoop", 220.f, 2.f, 0.3f);
}

void BuildNetworkCheck(engine::World& world, engine::Scene& scene) {
    engine::GameObject* root = world.CreateGameObject("NetworkCheckExample", nullptr, &scene);
    // The light has to be created before the text: NetworkCheckExample finds them as child 0 and
    // child 1, not by name.
    world.CreateGameObject("Light", root->transform(), &scene)->AddComponent<engine::ui::Image>();
    world.CreateGameObject("Text", root->transform(), &scene)->AddComponent<engine::ui::Text>();
    root->AddComponent<NetworkCheckExample>();
}

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {kAudioOutput, kNetworkCheck};
    return names;
}

bool Open(engine::World& world, const std::string& name) {
    auto& scenes = world.scenes();
    if (scenes.GetSceneByName(name)) return true;
    // A name that is already registered goes straight to the load.
    if (!scenes.HasScene(name)) {
        if (name == kAudioOutput) scenes.RegisterScene(name, BuildAudioOutput);
        else if (name == kNetworkCheck) scenes.RegisterScene(name, BuildNetworkCheck);
        else {
            engine::Log::Warning("No developer test scene " + name);
            return false;
        }
    }
    try {
        return scenes.LoadScene(name, engine::LoadSceneMode::Additive) != nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("The test scene " + name + " did not load: " + e.what());
        return false;
    }
}

void Close(engine::World& world, const std::string& name) {
    if (world.scenes().GetSceneByName(name)) world.scenes().UnloadScene(name);
}

engine::GameObject* Root(engine::World& world, const std::string& name) {
    engine::Scene* scene = world.scenes().GetSceneByName(name);
    if (!scene) return nullptr;
    // A root that is waiting to be destroyed can still be in the list, so the first live one is
    // returned.
    for (engine::GameObject* go : scene->GetRootGameObjects())
        if (go && !world.IsPendingDestroy(go)) return go;
    return nullptr;
}

}  // namespace DeveloperTestScenes

#endif
