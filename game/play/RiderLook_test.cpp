// The rider as the player sees it: the rider's own build drawn by the GL renderer through the play camera's
// pose, checked on the frame's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "game/play/PlayServices.h"
#include "game/play/Player.h"

// Mesa keeps a few allocations for the life of the process (its shader caches and the JIT); they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\nleak:libglapi.so\n"
           "leak:libGLX_mesa.so\nleak:libdrm\n";
}

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kW = 360, kH = 640;

struct Gl {
    std::unique_ptr<engine::render::EglOffscreenContext> context;
    std::unique_ptr<engine::render::GlBackend> backend;
    std::string error;
};

// One context for the program, never destroyed (unloading the driver at exit confuses the leak check).
Gl& SharedGlState() {
    static Gl* gl = [] {
        auto* g = new Gl;
        g->context = engine::render::EglOffscreenContext::Create(kW, kH, g->error);
        if (g->context) {
            g->backend = engine::render::GlBackend::Create(g->error);
            if (!g->backend) g->context.reset();
        }
        return g;
    }();
    return *gl;
}

Gl* SharedGl() {
    Gl& gl = SharedGlState();
    if (!gl.context) return nullptr;
    gl.context->MakeCurrent();
    return &gl;
}

struct Frame {
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * kW + x) * 4]; }
    template <class Pred>
    int Count(Pred pred) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

bool NearWhite(const std::uint8_t* p) { return p[0] >= 225 && p[1] >= 225 && p[2] >= 225; }
// The test paints the parts in pure primaries, so each pixel tells which part it shows.
bool Reddish(const std::uint8_t* p) { return p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
bool Greenish(const std::uint8_t* p) { return p[1] > 60 && p[1] > 2 * p[0] && p[1] > 2 * p[2]; }

// The rider at the origin, seen from where the play's camera rests behind and above it, on a black night.
class RiderLook : public ::testing::Test {
protected:
    void SetUp() override {
        gl_ = SharedGl();
        if (!gl_) GTEST_SKIP() << "offscreen GL unavailable: " << SharedGlState().error;
        engine::Time::Reset();
        PlayServices::Reset();
        engine::GameObject* eye = world.CreateGameObject("GameCamera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0.f, 0.9f, -5.5f});
        eye->transform()->SetLocalEulerAngles({4.f, 0.f, 0.f});
        camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 55.f;
        camera->backgroundColor = Color::Black();
        camera->horizonColor = Color::Black();
        camera->fogDensity = 0.f;
        engine::Camera::SetMain(camera);
        player = Player::CreatePlayer(world);
    }
    void TearDown() override {
        engine::Camera::SetMain(nullptr);
        PlayServices::Reset();
    }

    Frame Draw() {
        engine::render::Renderer renderer(*gl_->backend);
        renderer.Render(world, kW, kH, false);
        Frame f;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadFrame(w, h, f.rgba));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        EXPECT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
        if (f.rgba.size() != static_cast<std::size_t>(kW) * kH * 4) f.rgba.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
        return f;
    }
    void Paint(engine::MeshRenderer* r, Color c) {
        r->color = c;
        r->emission = Color::Clear();
    }

    Gl* gl_ = nullptr;
    engine::World world;
    engine::Camera* camera = nullptr;
    Player* player = nullptr;
};

}  // namespace

TEST_F(RiderLook, TheHeartsAboveTheRiderAreSmallRedHeartsNotAWhitePanel) {
    // Full hearts are tinted white, as right after the play's start or a lost heart.
    for (auto& h : player->heartImages) h->color = Color::White();
    Frame f = Draw();
    const int white = f.Count(NearWhite);
    EXPECT_LT(white, kW * kH / 200) << "near-white pixels: " << white;
    // The hearts still show: a row of red above the rider.
    int red = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW; ++x) red += Reddish(f.At(x, y)) ? 1 : 0;
    EXPECT_GT(red, 4 * 30) << "red pixels above the middle: " << red;
    // A lost heart is drawn in the empty colour: darker than a full one.
    for (auto& h : player->heartImages) h->color = player->heartEmptyColor;
    EXPECT_LT(Draw().Count(Reddish), red / 2);
}

TEST_F(RiderLook, TheFigureStandsOnItsBoardAtRestAndWhileRiding) {
    Paint(player->bodyRenderer.get(), {1.f, 0.f, 0.f, 1.f});
    Paint(player->boardRenderer.get(), {0.f, 1.f, 0.f, 1.f});
    Paint(player->headRenderer.get(), {0.f, 0.f, 1.f, 1.f});
    for (auto& h : player->heartImages) h->SetEnabled(false);
    struct Case {
        const char* state;
        Vector3 body, board;  // local positions the rider's steps put them at
    } cases[] = {
        {"at rest", player->viewLocalPos, {}},
        {"riding", player->viewLocalPos + Vector3::Up() * 0.4f, Vector3{0.f, -0.1f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        player->skinViewTransform->SetLocalPosition(c.body);
        player->boardViewTransform->SetLocalPosition(c.board);
        Frame f = Draw();
        int bodyTop = kH, feet = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Reddish(f.At(x, y))) {
                    bodyTop = std::min(bodyTop, y);
                    feet = std::max(feet, y);
                }
        ASSERT_GE(feet, 0) << "no body drawn";
        // The board is seen where the feet are, not across the body's upper half.
        int boardTop = kH, boardBottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Greenish(f.At(x, y))) {
                    boardTop = std::min(boardTop, y);
                    boardBottom = std::max(boardBottom, y);
                }
        ASSERT_GE(boardBottom, 0) << "no board drawn";
        const int bodyMiddle = (bodyTop + feet) / 2;
        EXPECT_GT(boardBottom, feet) << "the board shows above the feet";
        EXPECT_GT(boardTop, bodyMiddle) << "the board crosses the body's upper half";
        EXPECT_LT(boardTop, feet + 6) << "the feet hang above the board";
        // The head sits on the body: blue above the body's top, touching it.
        int headBottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (f.At(x, y)[2] > 60 && f.At(x, y)[2] > 2 * f.At(x, y)[0]) headBottom = std::max(headBottom, y);
        EXPECT_LT(headBottom, bodyMiddle);
        EXPECT_GE(headBottom, bodyTop - 2);
    }
}
