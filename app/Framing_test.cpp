// What the player sees of a play: every built-in song on every difficulty, played headless by the autoplay on
// the real scene, with the main camera's projection checked every frame. The rider and every note still to
// come stay inside a portrait frame, no note hides behind the rider for more than a few frames of its way, and
// the rider keeps off the play screen's texts (score, song, combo).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "app/testing/RunProgram.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Matrix4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteAgent.h"
#include "game/play/NoteBehaviourBase.h"
#include "game/play/Player.h"
#include "ui/play/UI_GameplayDisplay.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kWidth = 540.f, kHeight = 960.f;  // the default window
constexpr float kStep = 1.f / 30.f;
// Frames a note may spend behind the rider on its way in (a quarter of a second at the test's step), before
// the last quarter of a second in which it reaches the rider. The first beads of a road come nearest: the
// rider reaches out towards the road to catch them and so stands on their line of sight for a moment.
constexpr int kFewFrames = 8;
constexpr float kArriving = 0.25f;
// With TUNEWAY_FRAMING_FRAMES_DIR set, the play is also drawn offscreen and a frame of every two seconds of it
// is written there, for looking at.
constexpr int kFramesBetweenPictures = 60;

struct Projector {
    engine::render::Matrix4 viewProj;
    engine::render::Matrix4 view;

    explicit Projector(const engine::Camera& cam) {
        view = engine::render::Matrix4::View(cam.transform()->position(), cam.transform()->rotation());
        viewProj = engine::render::Matrix4::Perspective(cam.fieldOfView, kWidth / kHeight, cam.nearClipPlane,
                                                        cam.farClipPlane) *
                   view;
    }
    // Pixels from the top-left, and the depth in front of the eye.
    Vector2 Pixel(Vector3 world) const {
        const Vector3 ndc = viewProj.MultiplyPoint(world);
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
    }
    float Depth(Vector3 world) const { return view.MultiplyPoint(world).z; }
    bool Inside(Vector3 world) const {
        if (Depth(world) <= 0.f) return false;
        const Vector2 p = Pixel(world);
        return p.x >= 0.f && p.x <= kWidth && p.y >= 0.f && p.y <= kHeight;
    }
};

// Where a text's glyphs are on the frame (pixels from the top-left): its measured size placed in its rect by
// its alignment.
engine::Rect InkOnFrame(const engine::ui::Text& text) {
    auto* rt = dynamic_cast<const engine::ui::RectTransform*>(text.transform());
    if (!rt) return {};
    const engine::Rect local = rt->rect();
    const engine::Rect world = rt->worldRect();
    if (local.width <= 0.f || local.height <= 0.f) return {};
    const Vector2 size = engine::ui::TextMeasure::Measure(text, local.width);
    const float sx = world.width / local.width, sy = world.height / local.height;
    const float w = std::min(size.x * sx, world.width), h = size.y * sy;
    const int anchor = static_cast<int>(text.alignment);
    const float x = world.x + (world.width - w) * 0.5f * static_cast<float>(anchor % 3);
    const float yTop = world.yMax() - (world.height - h) * 0.5f * static_cast<float>(anchor / 3);  // y up
    const float toFrame = kWidth / static_cast<float>(engine::ui::Screen::width());
    return {x * toFrame, (static_cast<float>(engine::ui::Screen::height()) - yTop) * toFrame, w * toFrame, h * toFrame};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float u = len2 > 0.f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f) : 0.f;
    const Vector2 q{a.x + ab.x * u - p.x, a.y + ab.y * u - p.y};
    return std::sqrt(q.x * q.x + q.y * q.y);
}

// What one play looked like.
struct Framing {
    int frames = 0;           // frames of the play checked
    int riderOutside = 0;     // frames with a part of the rider out of the frame
    int notesOutside = 0;     // note-frames of notes still to come that were out of the frame
    int longestHidden = 0;    // most frames one note spent behind the rider
    int riderOverText = 0;    // frames with the rider drawn over a shown text of the play's screen
    std::string firstFault;
};

class FramingCheck {
public:
    Framing result;

    void Frame(engine::World& world) {
        auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
        engine::Camera* cam = engine::Camera::main();
        if (!app || !cam || !app->isInGame() || !MainGamePlayData::isGameReady) return;
        auto* play = app->gamePlayController();
        if (!play || !play->isGaming() || play->isPause()) return;
        if (!player_) player_ = world.FindObjectOfType<Player>();
        if (!player_ || !player_->skinViewTransform || !player_->headViewTransform || !player_->boardViewTransform)
            return;
        auto* data = app->GetGameplayData<MainGamePlayData>();
        const float clock = data ? data->gameTimeCounter : 0.f;
        const Projector eye(*cam);
        ++result.frames;

        // The rider: its board's ends, its feet and the top of its head.
        const engine::Transform* board = player_->boardViewTransform.get();
        const engine::Transform* body = player_->skinViewTransform.get();
        const engine::Transform* head = player_->headViewTransform.get();
        const Vector3 feet = body->position(), top = head->TransformPoint({0.f, 0.22f, 0.f});
        const Vector3 parts[] = {board->TransformPoint({-0.5f, 0.f, 0.f}), board->TransformPoint({0.5f, 0.f, 0.f}),
                                 feet, top};
        bool outside = false;
        for (const Vector3& p : parts) outside = outside || !eye.Inside(p);
        if (outside) {
            ++result.riderOutside;
            Fault(0, clock, fmt::format("the rider at ({:.2f}, {:.2f}) is out of the frame", feet.x, feet.y));
        }

        // The body as a capsule on screen, as wide as the torso at the rider's depth.
        const Vector2 a = eye.Pixel(feet), b = eye.Pixel(top);
        const float halfWidth = eye.Pixel(feet + body->rotation() * Vector3{0.2f, 0.f, 0.f}).x - a.x;
        const float radius = std::max(std::fabs(halfWidth), 4.f);
        const float riderDepth = eye.Depth(feet);

        // The rider's box on the frame must keep off the texts of the play's screen (score, combo, song).
        engine::Rect box{a.x, a.y, 0.f, 0.f};
        for (const Vector3& p : parts) {
            const Vector2 q = eye.Pixel(p);
            const float x0 = std::min(box.xMin(), q.x), y0 = std::min(box.yMin(), q.y);
            box = {x0, y0, std::max(box.xMax(), q.x) - x0, std::max(box.yMax(), q.y) - y0};
        }
        box = {box.x - radius, box.y - radius, box.width + 2.f * radius, box.height + 2.f * radius};
        for (engine::ui::Text* text : world.FindObjectsOfType<engine::ui::Text>()) {
            if (!text->enabled() || !text->gameObject()->activeInHierarchy() || text->color().a <= 0.05f ||
                text->PlainText().empty())
                continue;
            // Only the play's own screen: a lesson or a box over the play hides the rider with its panel.
            const engine::ui::Canvas* canvas = text->canvas();
            if (!canvas || canvas->renderMode != engine::ui::RenderMode::ScreenSpaceOverlay ||
                !text->gameObject()->GetComponentInParent<UI_GameplayScore>())
                continue;
            const engine::Rect ink = InkOnFrame(*text);
            if (!Overlap(box, ink)) continue;
            ++result.riderOverText;
            std::string said = text->PlainText();
            std::replace(said.begin(), said.end(), '\n', ' ');
            Fault(3, clock, fmt::format("the rider ({:.0f}, {:.0f})-({:.0f}, {:.0f}) covers the text \"{}\" ({:.0f}, {:.0f})-({:.0f}, {:.0f})",
                                     box.xMin(), box.yMin(), box.xMax(), box.yMax(), said, ink.xMin(),
                                     ink.yMin(), ink.xMax(), ink.yMax()));
            break;
        }

        // The list keeps a pooled note once for each time it was spawned.
        std::set<const NoteBehaviourBase*> looked;
        for (const auto& ref : NoteAgent::AllNoteBehaviourBase) {
            const NoteBehaviourBase* note = ref.get();
            if (!note || !looked.insert(note).second || !note->gameObject()->activeInHierarchy() || !note->viewRoot || !note->viewRoot->activeSelf())
                continue;
            if (note->timeDiff() <= 0.f) continue;  // past the rider
            const Vector3 at = note->transform()->position();
            if (!eye.Inside(at)) {
                ++result.notesOutside;
                Fault(1, clock, fmt::format("a note due at {:.2f} at ({:.2f}, {:.2f}, {:.2f}) is out of the frame",
                                         note->beatTime, at.x, at.y, at.z));
                continue;
            }
            // In its last moments a note reaches the rider, who stands where it is going: it is not hidden then.
            const bool arriving = note->timeDiff() < kArriving;
            const bool hidden =
                !arriving && eye.Depth(at) > riderDepth && DistanceToSegment(eye.Pixel(at), a, b) < radius;
            int& run = hiddenFrames_[{note, note->beatTime}];
            run = hidden ? run + 1 : run;
            if (run > result.longestHidden) {
                result.longestHidden = run;
                if (run > kFewFrames)
                    Fault(2, clock, fmt::format("a note due at {:.2f} at ({:.2f}, {:.2f}) is behind the rider for {} frames",
                                             note->beatTime, at.x, at.y, run));
            }
        }
    }

private:
    // The first fault of each kind, for the message.
    void Fault(int kind, float clock, const std::string& what) {
        if (faulted_[kind]) return;
        faulted_[kind] = true;
        result.firstFault += fmt::format("{}at {:.2f} s {}", result.firstFault.empty() ? "" : "; ", clock, what);
    }
    bool faulted_[4] = {false, false, false, false};

    Player* player_ = nullptr;
    std::map<std::pair<const NoteBehaviourBase*, float>, int> hiddenFrames_;
};

// Plays one sheet in a child process (the game's singletons belong to one run) and returns its framing.
Framing PlayAndWatch(const std::string& song, SongDifficulty difficulty, const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        BootOptions options = UnattendedPlay(song, difficulty, dataDir, kStep);
        options.frames = 20000;
        FramingCheck check;
        std::unique_ptr<RenderSetup> setup;
        const char* pictures = std::getenv("TUNEWAY_FRAMING_FRAMES_DIR");
        if (pictures) {
            RenderSettings render;
            render.mode = RenderSettings::Mode::Offscreen;
            render.width = static_cast<int>(kWidth);
            render.height = static_cast<int>(kHeight);
            std::string error;
            setup = RenderSetup::Open(render, error);
            if (!setup) std::fprintf(stderr, "no frames: %s\n", error.c_str());
        }
        RunGame(options, [] { return true; }, [&](engine::World& world) {
            const int before = check.result.frames;
            check.Frame(world);
            if (!setup || check.result.frames == before || before % kFramesBetweenPictures != 0) return true;
            setup->RenderFrame(world);
            int w = 0, h = 0;
            std::vector<std::uint8_t> rgba;
            if (setup->ReadFrame(w, h, rgba))
                engine::render::WritePng(fmt::format("{}/{}_{}_{:04d}.png", pictures, song, static_cast<int>(difficulty),
                                                     before / kFramesBetweenPictures * 2),
                                         w, h, rgba);
            return true;
        });
        const Framing& r = check.result;
        const std::string line = fmt::format("{} {} {} {} {} {}\n", r.frames, r.riderOutside, r.notesOutside,
                                             r.longestHidden, r.riderOverText, r.firstFault);
        [[maybe_unused]] auto written = write(fds[1], line.data(), line.size());
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Framing r;
    int used = 0;
    if (std::sscanf(text.c_str(), "%d %d %d %d %d %n", &r.frames, &r.riderOutside, &r.notesOutside, &r.longestHidden,
                    &r.riderOverText, &used) >= 5) {
        r.firstFault = text.substr(static_cast<std::size_t>(used));
        if (!r.firstFault.empty() && r.firstFault.back() == '\n') r.firstFault.pop_back();
    }
    return r;
}

class EverySheetInView : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(EverySheetInView, RiderAndNextNotesStayInTheFrameAndInSight) {
    for (SongDifficulty difficulty : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard}) {
        const std::string data = app_testing::TempDir("tuneway_framing_", std::string(GetParam()) +
                                                                              std::to_string(static_cast<int>(difficulty)));
        const Framing r = PlayAndWatch(GetParam(), difficulty, data);
        const std::string sheet = fmt::format("{} difficulty {}", GetParam(), static_cast<int>(difficulty));
        EXPECT_GT(r.frames, 600) << sheet << ": the play was not watched";
        EXPECT_EQ(r.riderOutside, 0) << sheet << ": " << r.firstFault;
        EXPECT_EQ(r.notesOutside, 0) << sheet << ": " << r.firstFault;
        EXPECT_LE(r.longestHidden, kFewFrames) << sheet << ": " << r.firstFault;
        EXPECT_EQ(r.riderOverText, 0) << sheet << ": " << r.firstFault;
        std::printf("%s: %d frames, longest behind the rider %d, %s\n", sheet.c_str(), r.frames, r.longestHidden, r.firstFault.c_str());
        std::filesystem::remove_all(data);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySheetInView,
                         ::testing::Values("NeonRush", "NightDrive", "PaperLanterns", "SignalBloom"));
