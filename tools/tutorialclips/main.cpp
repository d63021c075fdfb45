// tutorialclips: the lessons' video clips, recorded from the game's own first play offscreen. A new player's
// first play runs the lessons; the autoplay plays them and the song. The recorder keeps a few seconds of
// each kind of note being played (tap notes and path roads from their lessons, normal notes from the song
// that follows), scales the frames down and writes one small VP8 clip per lesson. A clip is as long as its
// notes were in sight, up to --seconds.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/video/VideoClip.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteAgent.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PathRoad.h"
#include "meta/tutorial/TutorialManager.h"

namespace {

constexpr float kStep = 1.f / 30.f;
constexpr int kKeepEvery = 2;  // 15 frames a second
constexpr int kShrink = 3;     // 540 x 960 -> 180 x 320

struct Lesson {
    const char* file;
    engine::video::VideoFrames frames;
    int wanted = 0;
};

// Box filter by kShrink in both directions.
std::vector<std::uint8_t> Shrink(const std::vector<std::uint8_t>& rgba, int w, int h, int& ow, int& oh) {
    ow = w / kShrink;
    oh = h / kShrink;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * oh * 4);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum += rgba[(static_cast<std::size_t>(y * kShrink + dy) * w + (x * kShrink + dx)) * 4 + c];
                out[(static_cast<std::size_t>(y) * ow + x) * 4 + c] = static_cast<std::uint8_t>(sum / (kShrink * kShrink));
            }
    return out;
}

bool Shown(const NoteBehaviourBase* note) {
    return note && note->gameObject()->activeInHierarchy() && note->viewRoot && note->viewRoot->activeSelf();
}

// The lesson takes its tap notes from the pool itself; the song's normal notes come through its agents.
bool TapNoteShown() {
    return std::any_of(NoteBehaviour_Tap::allTapBehaviours.begin(), NoteBehaviour_Tap::allTapBehaviours.end(), Shown);
}
bool NormalNoteShown() {
    for (const auto& ref : NoteAgent::AllNoteBehaviourBase)
        if (Shown(ref.get()) && dynamic_cast<const NoteBehaviour*>(ref.get())) return true;
    return false;
}

bool RoadShown(engine::World& world) {
    for (PathRoad* road : world.FindObjectsOfType<PathRoad>())
        if (road->viewRoot && road->viewRoot->activeSelf()) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"tutorialclips: record the lessons' video clips from the game's own first play"};
    std::string out = TUNEWAY_SOURCE_ASSETS "/video";
    float seconds = 3.f;
    cli.add_option("--out", out, "Folder the clips go to");
    cli.add_option("--seconds", seconds, "Length of each clip")->check(CLI::Range(0.5f, 10.f));
    CLI11_PARSE(cli, argc, argv);

    RenderSettings render;
    render.mode = RenderSettings::Mode::Offscreen;
    std::string error;
    auto setup = RenderSetup::Open(render, error);
    if (!setup) {
        std::fprintf(stderr, "tutorialclips: %s\n", error.c_str());
        return 1;
    }
    const std::string data = (std::filesystem::temp_directory_path() / "tutorialclips_data").string();
    std::filesystem::remove_all(data);

    const int perClip = static_cast<int>(seconds / (kStep * kKeepEvery));
    Lesson lessons[] = {{"Tutorial_NoteHit.ivf", {}, perClip}, {"Tutorial_NoteTap.ivf", {}, perClip},
                        {"Tutorial_NotePath.ivf", {}, perClip}};
    BootOptions options = UnattendedPlay("NeonRush", SongDifficulty::Normal, data, kStep);
    options.frames = 20000;
    long long frame = 0;
    RunGame(options, [&setup] { return setup->PumpEvents(); }, [&](engine::World& world) {
        if (!setup->RenderFrame(world)) return false;
        if (++frame % kKeepEvery != 0) return true;
        auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
        if (!app || !app->isInGame() || !MainGamePlayData::isGameReady) return true;
        auto* tutorial = world.FindObjectOfType<TutorialManager>();
        const bool inLesson = tutorial && tutorial->isInTutorial;
        int kind = -1;
        if (inLesson && TapNoteShown()) kind = 1;
        else if (inLesson && RoadShown(world)) kind = 2;
        else if (!inLesson && NormalNoteShown()) kind = 0;
        if (kind < 0 || static_cast<int>(lessons[kind].frames.frameCount()) >= lessons[kind].wanted) return true;
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (!setup->ReadFrame(w, h, rgba)) return true;
        auto& clip = lessons[kind].frames;
        clip.rgba.push_back(Shrink(rgba, w, h, clip.width, clip.height));
        clip.frameRate = 1.f / (kStep * kKeepEvery);
        // The lessons come first; the song's own notes fill the last clip.
        return static_cast<int>(lessons[0].frames.frameCount()) < lessons[0].wanted;
    });
    setup->Finish();
    std::filesystem::remove_all(data);

    std::filesystem::create_directories(out);
    int code = 0;
    for (const Lesson& l : lessons) {
        if (l.frames.frameRate <= 0.f || l.frames.frameCount() < static_cast<std::size_t>(l.frames.frameRate)) {
            std::fprintf(stderr, "tutorialclips: the play showed too little for %s (%zu frames)\n", l.file,
                         l.frames.frameCount());
            code = 1;
            continue;
        }
        const auto bytes = engine::video::EncodeIvf(l.frames, 200000, error);
        const std::string path = out + "/" + l.file;
        std::ofstream file(path, std::ios::binary);
        if (bytes.empty() || !file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "tutorialclips: %s: %s\n", path.c_str(), bytes.empty() ? error.c_str() : "can't write");
            code = 1;
            continue;
        }
        std::printf("%s: %zu frames of %d x %d, %zu bytes\n", path.c_str(), l.frames.frameCount(), l.frames.width,
                    l.frames.height, bytes.size());
    }
    return code;
}
