// The render features on the null backend: what they copy, in which order, at which size, with which values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/VisualEffects.h"
#include "engine/render/features/DefaultRenderFeatures.h"
#include "engine/render/features/Grab.h"
#include "engine/render/features/PlanarReflectionSimple.h"
#include "engine/render/features/VFXLevelSwitch.h"
#include "engine/render/features/VertexColorOverride.h"
#include "engine/render/features/ZelkorSimpleBloom.h"
#include "engine/testing/RenderScene.h"
#include "engine/ui/Screen.h"

using namespace engine;
using namespace engine::render;
using engine::testing::RenderScene;
using Trace = Renderer::TraceEntry;

namespace {

// Renders a small scene on the null backend and lets tests look at the result from two sides:
// Blits and GlobalTexture read the renderer's trace of what the passes asked for, PassNames reads
// the passes that reached the backend. The visual-effects level comes from the `level` member, so
// a test changes it by assignment between two renders.
class FeatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds `this`, so TearDown has to take it out again before the fixture is
        // destroyed.
        VisualEffects::SetLevelSource([this] { return level; });
        // Shader globals and the refraction flag are static and outlive a test; without a reset,
        // one test's values would show up in the next.
        Shader::ResetGlobals();
        RefractionSwitch::isShow = false;
    }
    void TearDown() override {
        VisualEffects::SetLevelSource(nullptr);
        // The reflection test sets its own screen resolution, which is static too.
        engine::ui::Screen::Reset();
        RefractionSwitch::isShow = false;
    }
    // The renderer takes the bloom over; the returned pointer is for reaching it afterwards and
    // must not be deleted.
    ZelkorSimpleBloom* AddBloom(int passes, int divide, float distance = 5.f) {
        auto bloom = std::make_unique<ZelkorSimpleBloom>();
        bloom->name = "ZelkorSimpleBloom";
        bloom->settings.material = std::make_shared<Material>(kBloomCompositeShader);
        bloom->settings.materialNoBlur = std::make_shared<Material>(kBloomNoBlurShader);
        bloom->settings._blurMaterial = std::make_shared<Material>(kBlurShader);
        bloom->settings.blurPasses = passes;
        bloom->settings.downSampleDivide = divide;
        bloom->settings.blurDistance = distance;
        auto* raw = bloom.get();
        renderer.AddFeature(std::move(bloom));
        return raw;
    }
    // One string per blit in the order recorded, as "source>dest shader", so that a whole chain
    // can be compared with one EXPECT_EQ.
    std::vector<std::string> Blits() const {
        std::vector<std::string> out;
        for (const Trace& t : renderer.lastTrace())
            if (t.kind == Trace::Kind::Blit) out.push_back(t.source + ">" + t.dest + " " + t.shader);
        return out;
    }
    // Gives the first binding of that name in the last frame, or null when the frame bound none.
    // The result points into the renderer's trace, so use it before rendering again.
    const Trace* GlobalTexture(const std::string& name) const {
        for (const Trace& t : renderer.lastTrace())
            if (t.kind == Trace::Kind::SetGlobalTexture && t.dest == name) return &t;
        return nullptr;
    }
    // A blit in the trace need not appear here: a copy that would change nothing is traced as no
    // blit and draws no pass.
    std::vector<std::string> PassNames() const {
        std::vector<std::string> out;
        for (const PassCommand& p : backend.lastFrame().passes) out.push_back(NameOf(p.name));
        return out;
    }

    // High enough for the bloom to blur; tests for the cheaper path lower it.
    int level = 2;
    // Declared before the renderer, which is built on it: members are made in this order and
    // destroyed in the reverse one, so the backend outlives the renderer.
    NullBackend backend;
    Renderer renderer{backend};
    RenderScene scene;
};

}  // namespace

// Covers both levels below the blur with four choices of no-blur material. Just the composite
// shader is expected to draw, by way of _ScreenTex and back; the no-blur shader, the plain blit
// shader and a null material all leave the frame with its opaque pass alone.
TEST_F(FeatureTest, BloomBelowItsBlurLevelOnlyCopiesThroughTheNoBlurMaterial) {
    ZelkorSimpleBloom* bloom = AddBloom(1, 1);
    scene.Add("NoteDisc", {0, 0, 5});
    // A material that changes the frame is drawn; a plain copy (or none) would give the same frame back, so
    // nothing is drawn.
    const struct {
        std::shared_ptr<Material> material;
        std::vector<std::string> blits;
    } cases[] = {
        {std::make_shared<Material>(kBloomCompositeShader),
         {"CameraTarget>_ScreenTex Hidden/ZelkorBloomComposite", "_ScreenTex>CameraTarget Hidden/Blit"}},
        {std::make_shared<Material>(kBloomNoBlurShader), {}},
        {std::make_shared<Material>(kBlitShader), {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        // Swapped on the pass itself, so one bloom in one renderer serves all the cases.
        bloom->pass()->setting.materialNoBlur = c.material;
        for (int l : {0, 1}) {
            level = l;
            renderer.Render(scene.world, 360, 640, false);
            const std::string name = c.material ? c.material->shader : "none";
            EXPECT_EQ(Blits(), c.blits) << name << " at level " << l;
            // No blur ran, so no blur result may be bound for the composite to sample.
            EXPECT_EQ(GlobalTexture("BloomBlurTex"), nullptr);
            // Each expected blit makes one backend pass named after the feature: two for the
            // composite case, none for the others.
            const std::vector<std::string> bloomPasses(c.blits.size(), "ZelkorSimpleBloom");
            std::vector<std::string> passes{"Opaque"};
            passes.insert(passes.end(), bloomPasses.begin(), bloomPasses.end());
            EXPECT_EQ(PassNames(), passes) << name;
        }
    }
}

// The first copy fills _BlurTex, then every blur pass reads one texture and writes the other. An
// even number of passes therefore ends in _BlurTex and an odd number in _BlurTex2, and the
// composite must be given that one. With zero passes the unblurred copy is bound.
TEST_F(FeatureTest, BloomBlurPingPongsBetweenItsTwoTexturesAndBindsTheLastWritten) {
    struct Case {
        int passes;
        std::vector<std::string> blits;
        std::string bloomTex;
    } cases[] = {
        {0, {"CameraTarget>_BlurTex Hidden/Blit", "CameraTarget>_ScreenTex Hidden/ZelkorBloomComposite",
             "_ScreenTex>CameraTarget Hidden/Blit"}, "_BlurTex"},
        {1, {"CameraTarget>_BlurTex Hidden/Blit", "_BlurTex>_BlurTex2 Hidden/ZelkorBlur",
             "CameraTarget>_ScreenTex Hidden/ZelkorBloomComposite", "_ScreenTex>CameraTarget Hidden/Blit"}, "_BlurTex2"},
        {2, {"CameraTarget>_BlurTex Hidden/Blit", "_BlurTex>_BlurTex2 Hidden/ZelkorBlur", "_BlurTex2>_BlurTex Hidden/ZelkorBlur",
             "CameraTarget>_ScreenTex Hidden/ZelkorBloomComposite", "_ScreenTex>CameraTarget Hidden/Blit"}, "_BlurTex"},
    };
    level = 2;
    for (const Case& c : cases) {
        // A new backend and renderer for each case, so that blooms from earlier cases don't add
        // their own blits.
        NullBackend b;
        Renderer r(b);
        auto bloom = std::make_unique<ZelkorSimpleBloom>();
        bloom->settings.material = std::make_shared<Material>(kBloomCompositeShader);
        bloom->settings.materialNoBlur = std::make_shared<Material>(kBloomNoBlurShader);
        bloom->settings._blurMaterial = std::make_shared<Material>(kBlurShader);
        bloom->settings.blurPasses = c.passes;
        r.AddFeature(std::move(bloom));
        r.Render(scene.world, 360, 640, false);
        // The message is evaluated on failure alone, so front() is not called on an empty list.
        ASSERT_TRUE(r.lastErrors().empty()) << r.lastErrors().front();
        std::vector<std::string> blits;
        const Trace* bound = nullptr;
        for (const Trace& t : r.lastTrace()) {
            if (t.kind == Trace::Kind::Blit) blits.push_back(t.source + ">" + t.dest + " " + t.shader);
            // Overwritten at each match, so `bound` ends as the last binding in the frame, which
            // is the one left in force.
            if (t.kind == Trace::Kind::SetGlobalTexture && t.dest == "BloomBlurTex") bound = &t;
        }
        EXPECT_EQ(blits, c.blits) << c.passes << " passes";
        ASSERT_NE(bound, nullptr);
        // For a texture binding, `dest` is the global's name and `source` the texture put there.
        EXPECT_EQ(bound->source, c.bloomTex);
    }
}

// The expected offsets grow with the target's height: at 2340 rows and a distance of 5 the first
// is 11.7, which is 5 * 2340 / 1000. The later ones rise by 1 at full size and by 0.25 at a
// quarter of the size, that is, by one over the divisor.
TEST_F(FeatureTest, BloomOffsetsAndReducedSizeFollowTheTargetHeight) {
    AddBloom(1, 1, 5.f);
    renderer.Render(scene.world, 1080, 2340, false);
    std::vector<float> offsets;
    for (const Trace& t : renderer.lastTrace())
        if (t.kind == Trace::Kind::SetGlobalFloat && t.dest == "_Offset") offsets.push_back(t.value);
    // One value more than there are blur passes: one pass sets two values here, two passes set
    // three further down.
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_NEAR(offsets[0], 11.7f, 1e-4f);
    EXPECT_NEAR(offsets[1], 12.7f, 1e-4f);
    // The global keeps the last value set, which no blur draw used, so reading it after the frame
    // says nothing about what the blur saw. That is why the draw's own uniforms are looked up
    // next.
    EXPECT_NEAR(Shader::GetGlobalFloat("_Offset"), 12.7f, 1e-4f);
    // The blur draw itself read the first value.
    const NameId offset = InternName("_Offset");
    bool seen = false;
    const FrameCommands& f = backend.lastFrame();
    // The uniforms of all draws lie in one array; a draw owns the uniformCount entries that start
    // at uniformFirst. The blur draw is found by its tag, which is the shader's name.
    for (const DrawCommand& d : f.draws)
        if (NameOf(d.tag) == kBlurShader)
            for (std::uint32_t i = d.uniformFirst; i < d.uniformFirst + d.uniformCount; ++i)
                if (f.uniforms[i].name == offset) {
                    EXPECT_NEAR(f.uniforms[i].v[0], 11.7f, 1e-4f);
                    seen = true;
                }
    // Without this the loop would pass even if it found no blur draw or no _Offset in it.
    EXPECT_TRUE(seen);

    // The fixture's renderer already has a full-size bloom, so the quarter-size one gets a
    // renderer of its own.
    NullBackend b;
    Renderer quarter(b);
    auto bloom = std::make_unique<ZelkorSimpleBloom>();
    bloom->settings.downSampleDivide = 4;
    bloom->settings.blurPasses = 2;
    quarter.AddFeature(std::move(bloom));
    quarter.Render(scene.world, 1280, 720, false);
    for (const Trace& t : quarter.lastTrace())
        if (t.kind == Trace::Kind::Blit && (t.dest == "_BlurTex" || t.dest == "_BlurTex2")) {
            // 1280 / 4 = 320 and 720 / 4 = 180, for both blur textures.
            EXPECT_EQ(t.width, 320);
            EXPECT_EQ(t.height, 180);
        }
    std::vector<float> q;
    for (const Trace& t : quarter.lastTrace())
        if (t.kind == Trace::Kind::SetGlobalFloat) q.push_back(t.value);
    // Two passes give three values, starting at 3.6 for 720 rows and rising by 1 / 4 each time:
    // 3.6, 3.85, 4.1.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_NEAR(q[0], 3.6f, 1e-4f);
    EXPECT_NEAR(q[1], 3.85f, 1e-4f);
    EXPECT_NEAR(q[2], 4.1f, 1e-4f);
}

// Pins the passes of a frame with the game's own feature settings, so a change that adds a draw or
// a pass at some level is noticed. The refraction grab is installed as well but adds nothing,
// since no refraction effect plays.
TEST_F(FeatureTest, DrawsPerVisualEffectsLevelWithTheGameFeatures) {
    AddDefaultRenderFeatures(renderer);
    // Forty discs in three columns, x running through -1, 0 and 1, with each disc one unit deeper
    // than the one before.
    for (int i = 0; i < 40; ++i) scene.Add("NoteDisc", {static_cast<float>(i % 3) - 1.f, 0, 2.f + i});
    scene.Add("MainRoad", {0, -1.5f, 0});
    struct Case {
        int level;
        // The five bloom passes at level 2 are the copy down, two blurs, the composite and the
        // copy back.
        std::vector<std::string> passes;
    } cases[] = {
        // Below its blur level the game's bloom is a plain copy there and back: nothing to draw.
        {0, {"Opaque"}},
        {1, {"Opaque"}},
        {2, {"Opaque", "ZelkorSimpleBloom", "ZelkorSimpleBloom", "ZelkorSimpleBloom", "ZelkorSimpleBloom",
             "ZelkorSimpleBloom"}},
    };
    for (const Case& c : cases) {
        level = c.level;
        renderer.Render(scene.world, 360, 640, false);
        ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
        EXPECT_EQ(PassNames(), c.passes) << "level " << c.level;
        const PassCommand& opaque = backend.lastFrame().passes.front();
        // The notes share one instanced draw; their marks are off; the road and the sky make two more.
        EXPECT_EQ(opaque.drawCount, 3u);
        // The notes are expected as the first draw of the opaque pass, so drawFirst leads to them.
        // Adding 0u makes the left side an unsigned number like the right one.
        EXPECT_EQ(backend.lastFrame().draws[opaque.drawFirst].instanceCount + 0u, 40u);
        // The frame isn't presented, so its last pass must end in the renderer's own frame
        // texture.
        EXPECT_TRUE(backend.lastFrame().passes.back().target == renderer.frameTexture());
    }
}

// A presented frame is finished in the screen from the pass after the last one that samples the frame
// texture, when the screen is of the render targets' format; else, or when asked to keep it, it is copied.
TEST_F(FeatureTest, APresentedFrameIsFinishedInTheScreenAfterTheLastReadOfTheFrameTexture) {
    // The default refraction grab stays quiet throughout, because isShow is false; the plain grab
    // added next is the one that the cases switch on.
    AddDefaultRenderFeatures(renderer);
    // AddFeature returns the feature it took over as its base type; the cast gets the Grab back so
    // that the cases can toggle it.
    auto* grab = static_cast<Grab*>(&renderer.AddFeature(std::make_unique<Grab>()));
    grab->name = "_CameraGrab";
    for (int i = 0; i < 6; ++i) scene.Add("NoteDisc", {static_cast<float>(i % 3) - 1.f, 0, 2.f + i});
    const std::string bloom = "ZelkorSimpleBloom";
    struct Case {
        const char* what;
        int level;
        // screenMatches says whether the screen has the render targets' format, keep asks for the
        // frame texture to be kept, and grabs turns the plain grab on. The first two cases change
        // the level alone, and each later one adds a single reason why the frame can't be finished
        // in the screen.
        bool screenMatches, keep, grabs;
        std::vector<std::string> passes;  // name > where it draws: frame, screen or another texture
        // True when the renderer finished the frame in the screen directly, false when a last
        // "Present" pass had to copy it there.
        bool onScreen;
    } cases[] = {
        {"level 1", 1, true, false, false, {"Opaque>screen"}, true},
        // The bloom's composite reads the scene; its copy back sets every pixel, so it and what follows go
        // to the screen.
        {"level 2", 2, true, false, false,
         {"Opaque>frame", bloom + ">other", bloom + ">other", bloom + ">other", bloom + ">other", bloom + ">screen"},
         true},
        {"kept", 1, true, true, false, {"Opaque>frame", "Present>screen"}, false},
        {"screen of another format", 1, false, false, false, {"Opaque>frame", "Present>screen"}, false},
        // The grab reads the finished frame and nothing redraws it all afterwards.
        {"grabbed", 1, true, false, true, {"Opaque>frame", "Blit>other", "Present>screen"}, false},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure inside the loop.
        SCOPED_TRACE(c.what);
        level = c.level;
        // All switches are set anew for every case, since the renderer and backend are shared and
        // would keep the last case's values.
        backend.SetScreenMatchesRenderTargets(c.screenMatches);
        renderer.KeepFrameTexture(c.keep);
        grab->isActive = c.grabs;
        renderer.Render(scene.world, 360, 640, true);
        ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
        std::vector<std::string> passes;
        // A pass without a target draws to the screen. One that targets the renderer's frame
        // texture counts as "frame", and any other texture, such as a blur or grab texture, as
        // "other".
        for (const PassCommand& p : backend.lastFrame().passes)
            passes.push_back(NameOf(p.name) + ">" +
                             (!p.target ? "screen" : p.target == renderer.frameTexture() ? "frame" : "other"));
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(renderer.frameOnScreen(), c.onScreen);
    }
    // Offscreen frames are never moved.
    renderer.KeepFrameTexture(false);
    // With the grab off, the level at 1 and the screen's format still matching from the last case,
    // this is the "level 1" setup again. The one difference is that the frame isn't presented, so
    // that alone must keep it in the frame texture.
    grab->isActive = false;
    level = 1;
    renderer.Render(scene.world, 360, 640, false);
    EXPECT_FALSE(renderer.frameOnScreen());
    EXPECT_TRUE(backend.lastFrame().passes.back().target == renderer.frameTexture());
}

// Follows one effect through idle, playing and stopped, and expects a copy in the middle state
// alone.
TEST_F(FeatureTest, RefractionGrabCopiesOnlyWhileARefractionEffectPlays) {
    auto grab = std::make_unique<Grab_RefractionLimit>();
    grab->name = "_GrabRefraction";
    grab->setting.downSampleDivide = 2;
    grab->setting.renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    renderer.AddFeature(std::move(grab));
    GameObject* fx = scene.world.CreateGameObject("refraction");
    // The particle system and the switch sit on the same object because the switch looks for the
    // effect with GetComponent.
    auto* ps = fx->AddComponent<ParticleSystem>();
    fx->AddComponent<RefractionSwitch>();

    // The tick comes before the render: RefractionSwitch::Update sets the flag during the tick,
    // and the grab pass reads it while rendering. The other way round, the copy would lag a frame
    // behind the effect.
    auto frame = [&] {
        Time::BeginFrame(1.f / 60.f);
        scene.world.Tick();
        renderer.Render(scene.world, 360, 640, false);
    };
    // Nothing has been played yet, so the flag is still false and the pass returns before its
    // blit.
    frame();
    EXPECT_TRUE(Blits().empty());
    ps->Play();
    frame();
    EXPECT_TRUE(RefractionSwitch::isShow);
    ASSERT_EQ(Blits(), (std::vector<std::string>{"CameraTarget>_GrabRefraction Hidden/Blit"}));
    // The blit's trace entry is the frame's first, and with a divisor of 2 the 360x640 target is
    // copied at 180x320.
    EXPECT_EQ(renderer.lastTrace()[0].width, 180);
    EXPECT_EQ(renderer.lastTrace()[0].height, 320);
    // The next update sees the effect stopped after it had been playing, which is the change that
    // clears the flag.
    ps->Stop();
    frame();
    EXPECT_FALSE(RefractionSwitch::isShow);
    EXPECT_TRUE(Blits().empty());
}

// The plain grab doesn't look at the refraction flag, which is false here, and copies all the
// same. Its default divisor of 1 keeps the full width of 360.
TEST_F(FeatureTest, PlainGrabCopiesEveryFrameUnderItsName) {
    auto grab = std::make_unique<Grab>();
    grab->name = "_CameraGrab";
    renderer.AddFeature(std::move(grab));
    renderer.Render(scene.world, 360, 640, false);
    EXPECT_EQ(Blits(), (std::vector<std::string>{"CameraTarget>_CameraGrab Hidden/Blit"}));
    EXPECT_EQ(renderer.lastTrace()[0].width, 360);
}

// Walks a switch through its life: created at level 1, refreshed at a level below all groups and
// at the highest, then destroyed.
TEST_F(FeatureTest, VisualEffectsLevelSwitchShowsTheGroupsUpToTheLevel) {
    level = 1;
    GameObject* host = scene.world.CreateGameObject("switch");
    // Kept inactive while the groups are filled in, because Awake applies the level at once and
    // would otherwise find them empty.
    host->SetActive(false);
    auto* sw = host->AddComponent<VFXLevelSwitch>();
    GameObject* groups[3];
    for (int i = 0; i < 3; ++i) {
        groups[i] = scene.world.CreateGameObject("group" + std::to_string(i));
        // Group i gets one object, so the active state of groups[i] shows whether group i is on.
        sw->vfxLevelObjs[static_cast<std::size_t>(i)].objs.push_back(groups[i]);
    }
    host->SetActive(true);  // created: applies the level and lists itself
    EXPECT_TRUE(groups[0]->activeSelf());
    EXPECT_TRUE(groups[1]->activeSelf());
    EXPECT_FALSE(groups[2]->activeSelf());
    ASSERT_EQ(VFXLevelSwitch::switchs.size(), 1u);

    // Group 0 needs a level of at least 0, so -1 turns off even that one. Changing `level` does
    // nothing by itself until RefreshAll applies it.
    level = -1;
    VFXLevelSwitch::RefreshAll();
    for (GameObject* g : groups) EXPECT_FALSE(g->activeSelf());
    level = 2;
    VFXLevelSwitch::RefreshAll();
    for (GameObject* g : groups) EXPECT_TRUE(g->activeSelf());

    scene.world.Destroy(host);
    Time::BeginFrame(0.016f);
    // The list is checked after a tick, so the test doesn't depend on Destroy taking effect at
    // once.
    scene.world.Tick();
    EXPECT_TRUE(VFXLevelSwitch::switchs.empty());
    // With no switch left this must simply do nothing.
    VFXLevelSwitch::RefreshAll();
}

// Checks that the colours go into a stream of the renderer's own, one per vertex, and that a
// second change within a frame is not taken.
TEST_F(FeatureTest, VertexColourOverrideGivesTheMeshItsOwnColoursOncePerFrame) {
    Time::BeginFrame(0.016f);
    MeshRenderer* r = scene.Add("Soda", {0, 0, 5});
    // The component is added while the object is inactive, so it comes to life with the activation
    // two lines down.
    r->gameObject()->SetActive(false);
    auto* vco = r->gameObject()->AddComponent<VertexColorOverride>();
    r->gameObject()->SetActive(true);
    // White is the mesh's own look: nothing is attached.
    EXPECT_EQ(r->additionalVertexStreams, nullptr);
    EXPECT_EQ(vco->meshEdited->vertices.size(), ProceduralMeshes::Get().Positions("Soda").size());

    const Color red{1, 0, 0, 1};
    // A change is accepted once per frame, so each colour that should take effect is preceded by a
    // new frame.
    Time::BeginFrame(0.016f);
    VertexColorOverride::SetVertexColor(vco, red);
    ASSERT_NE(r->additionalVertexStreams, nullptr);
    // The stream needs a colour for each vertex of the edited mesh; a shorter one would leave some
    // vertices without any.
    EXPECT_EQ(r->additionalVertexStreams->colors.size(), vco->meshEdited->vertices.size());
    EXPECT_EQ(r->additionalVertexStreams->colors.front(), red);
    EXPECT_EQ(vco->vertexColor, red);

    // A second colour in the same frame waits for the next frame.
    VertexColorOverride::SetVertexColor(vco, Color{0, 1, 0, 1});
    // Still red: the green set in the same frame was dropped and not stored for later, which is
    // why the test sets it again after the next BeginFrame.
    EXPECT_EQ(vco->vertexColor, red);
    Time::BeginFrame(0.016f);
    VertexColorOverride::SetVertexColor(vco, Color{0, 1, 0, 1});
    EXPECT_EQ(r->additionalVertexStreams->colors.back(), (Color{0, 1, 0, 1}));
}

// Goes from setup to drawing: the texture's size, who receives it, where the reflection camera
// ends up, and that its picture is drawn in time for the floor.
TEST_F(FeatureTest, PlanarReflectionMakesAScreenShapedTextureAndMirrorsTheCamera) {
    // A tall screen, so that the texture's width follows from the aspect: 1080 / 2340 * 512 =
    // 236.3, cut to 236.
    engine::ui::Screen::SetResolution(1080, 2340);
    GameObject* mirrorGo = scene.world.CreateGameObject("Reflection");
    // The height of -3 differs from the game camera's 2, which shows later that the mirror keeps
    // its own y.
    mirrorGo->transform()->SetPosition({0, -3, 0});
    auto* mirrorCam = mirrorGo->AddComponent<Camera>();
    auto floor = std::make_shared<Material>(kReflectiveFloorShader);
    GameObject* host = scene.world.CreateGameObject("PlanarReflection");
    auto* refl = host->AddComponent<Custom::Rendering::PlanarReflectionSimple>();
    refl->mainCam = scene.camera;
    refl->reflectionCamera = mirrorCam;
    // These fields must be set before the tick below, because Start reads them once to make and
    // hand out the texture.
    refl->outputHeight = 512;
    refl->targetMat = floor;
    refl->rotOffsetX = 4.f;
    scene.camera->transform()->SetPosition({1.f, 2.f, -8.f});
    scene.camera->transform()->SetRotation(Quaternion::Euler(20.f, 10.f, 0.f));
    Time::BeginFrame(0.016f);
    // One tick is enough for Start to make the texture and for LateUpdate to pose the reflection
    // camera.
    scene.world.Tick();

    ASSERT_NE(refl->reflectionTexture(), nullptr);
    EXPECT_EQ(refl->reflectionTexture()->width(), 236);
    EXPECT_EQ(refl->reflectionTexture()->height(), 512);
    EXPECT_EQ(mirrorCam->targetTexture, refl->reflectionTexture());
    EXPECT_EQ(floor->GetTexture("_ReflectionTex"), refl->reflectionTexture());
    // x and z come from the game camera, y stays as it was set above.
    EXPECT_EQ(mirrorGo->transform()->position(), (Vector3{1.f, -3.f, -8.f}));
    // Inverse of (20, 10, 0) has angles (-20, -10, 0) only approximately; compare the made rotation.
    const Vector3 inv = Custom::Rendering::EulerAngles(scene.camera->transform()->rotation().Inverse());
    const Quaternion want = Quaternion::Euler(inv.x + 4.f, -inv.y, inv.z + 180.f);
    const Quaternion got = mirrorGo->transform()->rotation();
    // A quaternion and its negative stand for the same rotation, so the absolute value of their
    // dot product is compared with 1.
    EXPECT_NEAR(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 1.f, 1e-5f);

    // The reflection camera draws into its texture before the main camera draws.
    scene.Add("SceneryGrid", {0, -1, 0})->material = floor;
    renderer.Render(scene.world, 1080, 2340, false);
    ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
    const auto& passes = backend.lastFrame().passes;
    ASSERT_GE(passes.size(), 2u);
    EXPECT_EQ(NameOf(passes[0].name), "Reflection/Opaque");
    EXPECT_EQ(NameOf(passes[1].name), "Opaque");
    // The target's description shows that the first pass really draws into a texture of the
    // reflection's size and not into the frame.
    const TextureDesc* d = backend.Describe(passes[0].target);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 236);
    EXPECT_EQ(d->height, 512);
}

// The inputs stay away from a pitch of 90 degrees, where yaw and roll can't be told apart and the
// same angles would not come back.
TEST(EulerAngles, ReadsBackTheAnglesAQuaternionWasMadeOf) {
    struct Case {
        // Negative angles come back wrapped: asin gives -20, and adding 360 makes 340. A yaw of
        // 200 leaves atan2 as -160 and becomes 200 again in the same way.
        Vector3 in, out;
    } cases[] = {{{20, 10, 0}, {20, 10, 0}},
                 {{-20, 0, 0}, {340, 0, 0}},
                 {{10, 200, 30}, {10, 200, 30}},
                 {{0, 0, 180}, {0, 0, 180}}};
    for (const Case& c : cases) {
        Vector3 e = Custom::Rendering::EulerAngles(Quaternion::Euler(c.in.x, c.in.y, c.in.z));
        // The way through sine, cosine and back loses some float precision, so the angles are
        // compared within a thousandth of a degree.
        EXPECT_NEAR(e.x, c.out.x, 1e-3f);
        EXPECT_NEAR(e.y, c.out.y, 1e-3f);
        EXPECT_NEAR(e.z, c.out.z, 1e-3f);
    }
}
