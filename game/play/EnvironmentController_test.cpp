/*
 * Drives the environment controller and its sets through a real world, frame by frame, and checks
 * what is shown after each switch, step or easing step. A fixture builds the world, the timer, the
 * main camera and the controller; the tests then ask for a set or step, advance time and read
 * masks, objects, colours and log texts. Some checks run straight after the call and others after
 * enough frames for a transition to end, so the place of each frame advance matters. The bloom
 * colours are static and outlive a test, so setup puts the target bloom back to white.
 */
#include "game/play/EnvironmentController.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/play/EnvironmentSet.h"

using EnvSetType = EnvironmentController::EnvSetType;

namespace {

// Everything the tests use hangs in one world, and the helpers read the shown copy afresh through
// the controller, because a switch replaces that copy.
class EnvironmentTest : public ::testing::Test {
protected:
    // The timer has to exist before frames run, since transitions take their frame time from it.
    // The main camera has to be set before a set is shown, because resetting a set hangs its
    // lights under a camera.
    void SetUp() override {
        engine::Time::Reset();
        world.CreateGameObject("Timer")->AddComponent<ZelkorGames::GlobalTimer>();
        camera = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
        engine::Camera::SetMain(camera);
        controller = EnvironmentController::Create(world);
        EnvironmentController::SetGlobalBloomColor(engine::Color::White());
    }
    // Time moves before the world ticks, so each tick sees the new frame time. At the default dt,
    // 90 frames are 1.5 seconds, which the tests use as long enough for a transition to finish.
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(dt);
            world.Tick();
        }
    }
    // Dereferences the current set, so it needs a set to have been shown. The reference is good
    // only until a switch to another set destroys that copy.
    EnvironmentSet& Shown() { return *controller->currentSet; }
    bool MaskShown(int i) { return Shown().stepBGMasks[static_cast<std::size_t>(i)]->gameObject()->activeSelf(); }
    bool ObjShown(int i) { return Shown().stepObjs[static_cast<std::size_t>(i)]->activeSelf(); }
    // The dissolve of one mask: 0 is solid and 1 is fully dissolved. It is independent of whether
    // the mask's object is active, so the tests check both.
    float Cutoff(int i) { return Shown().stepBGMasks[static_cast<std::size_t>(i)]->alphaCutoff; }
    // Uses the enum value as the list index, which relies on the built-in templates being listed
    // in enum order.
    EnvironmentSet* Template(EnvSetType t) {
        return controller->environmentData->GetEnvironmentSet(static_cast<int>(t));
    }
    // A small set template with `masks` step masks and as many step objects.
    EnvironmentSet* MakeTemplate(const std::string& id, int masks) {
        // The root is made as a template, so showing it yields a copy and leaves this one
        // unchanged. No shadow, lights or stars are assigned here, which leaves only masks and
        // step objects to check.
        engine::GameObject* root = world.CreateTemplate("Set_" + id);
        auto* set = root->AddComponent<EnvironmentSet>();
        set->id = id;
        for (int i = 0; i < masks; ++i) {
            engine::GameObject* m = world.CreateGameObject("mask" + std::to_string(i), root->transform());
            m->AddComponent<engine::MeshRenderer>()->mesh = "SceneryMountains";
            set->stepBGMasks.push_back(engine::Ref<EnvironmentLayer>(m->AddComponent<EnvironmentLayer>()));
            set->stepObjs.push_back(engine::Ref<engine::GameObject>(world.CreateGameObject("obj", root->transform())));
        }
        return set;
    }

    // The world is declared first and holds the objects behind the two raw pointers below, so
    // these must not be used once it is gone.
    engine::World world;
    engine::Camera* camera = nullptr;
    EnvironmentController* controller = nullptr;
};

}  // namespace

// Follows one copy from its creation to its end: the switch, an opening from step 0 to 2, a
// further step that turns on the lights, and the clean-up on the next switch.
TEST_F(EnvironmentTest, SwitchingSetsReplacesTheCopyAppliesItsColoursAndOpensToTheStep) {
    controller->SetEnviromentSet(EnvSetType::Purple, 0);
    // A Ref rather than a plain pointer, because it turns false once the object is destroyed,
    // which is checked after the next frame.
    engine::Ref<engine::GameObject> purple(Shown().gameObject());
    EXPECT_EQ(Shown().id, "Purple");
    EXPECT_EQ(purple->transform()->parent(), controller->envSetRoot.get());
    EXPECT_TRUE(MaskShown(0));
    EXPECT_FALSE(MaskShown(1));

    controller->SetEnviromentSet(EnvSetType::Orange, 2);
    EXPECT_EQ(controller->lastEnvSet, EnvSetType::Orange);
    EXPECT_EQ(Shown().id, "Orange");
    EXPECT_NE(Shown().gameObject(), purple.get());
    // Its references point into the copy, never into the template.
    EXPECT_FALSE(Shown().stepBGMasks[0]->gameObject()->IsTemplate());
    EXPECT_EQ(EnvironmentController::GlobalBloomColor(), Template(EnvSetType::Orange)->bloomColor);
    // Index 3 is the normal note and index 8 the path, following the order of the shared material
    // names.
    EXPECT_EQ(controller->NoteBlock_Normal->color, Template(EnvSetType::Orange)->noteMaterials[3].color);
    EXPECT_EQ(controller->NotePath->color, Template(EnvSetType::Orange)->noteMaterials[8].color);
    EXPECT_EQ(Shown().lastIndex(), 2);
    // Each step lowers the order by 100 from -385, so step 2 gives -585.
    EXPECT_EQ(Shown().starsSortingOrder, -100 * 2 - 385);
    // Step objects add up: at step 2 objects 0, 1 and 2 are on and 3 is off. Masks differ, as only
    // the current one stays once the transition ends.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ObjShown(i), i <= 2) << i;
    EXPECT_FALSE(Shown().capLights->gameObject()->activeSelf());  // only above step 2
    EXPECT_TRUE(MaskShown(2));
    // Opening: the old step's mask dissolves over the open time, then hides with the shadow.
    EXPECT_TRUE(MaskShown(0));
    EXPECT_TRUE(Shown().fadeShadow->activeSelf());
    EXPECT_TRUE(Shown().fadeShadowOpen->enabled());
    EXPECT_FALSE(Shown().fadeShadowClose->enabled());
    Frames(1);
    EXPECT_FALSE(purple);
    Frames(20);
    // After 21 frames, 0.35 seconds in, the old mask has to be partly dissolved: strictly above 0
    // proves it started, strictly below 1 that it has not ended.
    EXPECT_GT(Cutoff(0), 0.f);
    EXPECT_LT(Cutoff(0), 1.f);
    Frames(60);
    EXPECT_FALSE(MaskShown(0));
    EXPECT_FALSE(Shown().fadeShadow->activeSelf());
    EXPECT_FALSE(Shown().isTransitionRunning());
    // The new mask is solid throughout an opening; only the old one in front dissolves.
    EXPECT_FLOAT_EQ(Cutoff(2), 0.f);

    controller->SetEnviromentStep(3);
    EXPECT_TRUE(Shown().capLights->gameObject()->activeSelf());
    // The lights hang under the main camera, and leave with their set.
    EXPECT_EQ(Shown().capLights->transform()->parent(), camera->transform());
    // Taken while the lights still exist. They are no longer children of the set, so destroying
    // the set alone would not remove them; its OnDestroy has to.
    engine::Ref<engine::GameObject> lights(Shown().capLights->gameObject());
    controller->SetEnviromentSet(EnvSetType::BlueGreen, 0);
    Frames(1);
    EXPECT_FALSE(lights);
}

// The bloom and a note material are blackened first, so the later equalities hold only if the
// repeated request really writes the set's colours again. The unchanged address shows that the
// same copy is reset, not replaced.
TEST_F(EnvironmentTest, AskingForTheShownSetAgainResetsItToTheStep) {
    controller->SetEnviromentSet(EnvSetType::Purple, 3);
    Frames(90);
    EnvironmentSet* before = &Shown();
    EnvironmentController::SetGlobalBloomColor(engine::Color::Black());
    controller->NoteBlock_Normal->color = engine::Color::Black();
    controller->SetEnviromentSet(EnvSetType::Purple, 0);
    EXPECT_EQ(&Shown(), before);
    EXPECT_EQ(Shown().lastIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(MaskShown(i), i == 0) << i;
        EXPECT_EQ(ObjShown(i), i == 0) << i;
    }
    EXPECT_FALSE(Shown().capLights->gameObject()->activeSelf());
    EXPECT_EQ(EnvironmentController::GlobalBloomColor(), Template(EnvSetType::Purple)->bloomColor);
    EXPECT_EQ(controller->NoteBlock_Normal->color, Template(EnvSetType::Purple)->noteMaterials[3].color);
}

// The highest step shown is the number of masks less one: step 3 on three masks shows mask 2, step
// 7 on four shows mask 3, and -1 shows mask 0.
TEST_F(EnvironmentTest, StepsAreClampedToTheMasks) {
    struct Case {
        int masks, step, shown;
    };
    const Case cases[] = {{3, 3, 2}, {4, 3, 3}, {4, -1, 0}, {4, 7, 3}, {1, 2, 0}};
    for (const Case& c : cases) {
        controller->environmentData = std::make_shared<EnvironmentData>();
        const std::string id = "S" + std::to_string(c.masks) + "_" + std::to_string(c.step);
        controller->environmentData->allEnvironmentSets = {MakeTemplate(id, c.masks)};
        controller->SetEnviromentSet(id, c.step);
        EXPECT_EQ(Shown().lastIndex(), c.shown) << id;
        EXPECT_TRUE(MaskShown(c.shown)) << id;
        // The target mask shows at once, but the one being left stays until its dissolve ends, so
        // the check that a single mask remains has to wait.
        Frames(90);
        for (int i = 0; i < c.masks; ++i) EXPECT_EQ(MaskShown(i), i == c.shown) << id << " mask " << i;
    }
}

// Three interruptions are covered: a step the other way, a reset of the same copy, and a switch to
// another set. In each, the old transition's end actions must run before the new state is built,
// or they would hide something the new state needs.
TEST_F(EnvironmentTest, ANewChangeStopsTheRunningTransitionFirst) {
    controller->SetEnviromentSet(EnvSetType::Purple, 0);
    controller->SetEnviromentStep(2);
    Frames(5);
    // These are fatal asserts because the rest means nothing unless the opening is still under
    // way.
    ASSERT_TRUE(Shown().isTransitionRunning());
    ASSERT_TRUE(MaskShown(0));
    // Closing to step 1 mid-opening: the opening ends at once (its mask hidden), the closing runs with the
    // shadow shown.
    controller->SetEnviromentStep(1);
    EXPECT_FALSE(MaskShown(0));
    EXPECT_TRUE(MaskShown(1));
    EXPECT_TRUE(MaskShown(2));
    EXPECT_TRUE(Shown().fadeShadow->activeSelf());
    EXPECT_TRUE(Shown().fadeShadowClose->enabled());
    // A closing works the other way round from an opening: mask 2, being left, stays solid while
    // mask 1 returns in front of it, its cutoff going from 1 down to 0.
    EXPECT_FLOAT_EQ(Cutoff(2), 0.f);
    EXPECT_FLOAT_EQ(Cutoff(1), 1.f);
    Frames(90);
    EXPECT_FALSE(MaskShown(2));
    EXPECT_TRUE(MaskShown(1));
    EXPECT_FLOAT_EQ(Cutoff(1), 0.f);
    EXPECT_FALSE(Shown().fadeShadow->activeSelf());

    // A reset of the shown set mid-transition: the old transition must not hide the new step's mask later.
    controller->SetEnviromentStep(0);
    Frames(90);
    controller->SetEnviromentStep(3);
    Frames(3);
    controller->SetEnviromentSet(EnvSetType::Purple, 0);
    Frames(120);
    EXPECT_TRUE(MaskShown(0));
    EXPECT_FLOAT_EQ(Cutoff(0), 0.f);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(MaskShown(i)) << i;

    // A switch to another set mid-transition leaves nothing running on the old copy.
    controller->SetEnviromentStep(2);
    EnvironmentSet* old = &Shown();
    controller->SetEnviromentSet(EnvSetType::RedBlack, 1);
    // Read before any frame passes, because the old copy is destroyed by the next frames and the
    // pointer would dangle.
    EXPECT_FALSE(old->isTransitionRunning());
    Frames(120);
    EXPECT_EQ(Shown().id, "RedBlack");
    EXPECT_TRUE(MaskShown(1));
    EXPECT_FALSE(MaskShown(0));
}

// A failed request has to leave the copy, its step and its visibility as they were. The two causes
// are separate: no template is found at all, or one is found that has no mask to show.
TEST_F(EnvironmentTest, AnEmptyListOrASetWithoutMasksIsLoggedAndKeepsTheScenery) {
    controller->SetEnviromentSet(EnvSetType::Purple, 1);
    EnvironmentSet* shown = &Shown();
    // Holds the built-in data while the controller points at the replacement lists, so it can be
    // put back at the end.
    auto builtIn = controller->environmentData;
    engine::LogCapture log;

    controller->environmentData = std::make_shared<EnvironmentData>();
    controller->SetEnviromentSet(EnvSetType::Orange, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find environment : Orange | The environment list is empty"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Keep current environment"));
    EXPECT_EQ(controller->environmentData->GetEnvironmentSet(3), nullptr);

    log.Clear();
    controller->environmentData = std::make_shared<EnvironmentData>();
    controller->environmentData->allEnvironmentSets = {MakeTemplate("Bare", 0)};
    controller->SetEnviromentSet("Bare", 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Environment set Bare has no step masks | Keep current environment"));

    Frames(2);
    ASSERT_TRUE(controller->currentSet);
    EXPECT_EQ(&Shown(), shown);
    EXPECT_TRUE(shown->gameObject()->activeInHierarchy());
    EXPECT_EQ(Shown().lastIndex(), 1);
    controller->environmentData = builtIn;
}

// The list has five entries, so -1 and 5 lie just outside either end. A null entry inside the
// range counts as a failed lookup too and has its own message.
TEST_F(EnvironmentTest, LookupsThatFindNothingUseTheFirstTemplateWithAnError) {
    auto& data = *controller->environmentData;
    engine::LogCapture log;
    EXPECT_EQ(data.GetEnvironmentSet("OldGray"), data.allEnvironmentSets[4]);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    struct Case {
        std::function<EnvironmentSet*()> lookUp;
        const char* error;
    };
    const Case cases[] = {
        {[&] { return data.GetEnvironmentSet(std::string("Nowhere")); },
         "Can't find environment : Nowhere | Use First environment instead"},
        {[&] { return data.GetEnvironmentSet(-1); }, "Out Of Range environment index: -1 | Use First environment instead"},
        {[&] { return data.GetEnvironmentSet(5); }, "Out Of Range environment index: 5 | Use First environment instead"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(c.lookUp(), data.allEnvironmentSets[0]) << c.error;
        // Comparing the whole list of texts also proves that the error is logged exactly once.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{c.error});
    }
    EnvironmentData holes;
    holes.allEnvironmentSets = {data.allEnvironmentSets[0], nullptr};
    log.Clear();
    EXPECT_EQ(holes.GetEnvironmentSet(1), data.allEnvironmentSets[0]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Null Reference environment index: 1 | Use First environment instead"));

    // Count is no set: the first one shows.
    log.Clear();
    controller->SetEnviromentSet(EnvSetType::Count, 0);
    EXPECT_EQ(Shown().id, "Purple");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find environment : Count | Use First environment instead"));
}

// The whole sequence must depend on the seed alone, so each run starts again from Purple;
// otherwise the set left by the previous run would change which sets the first draw may pick.
TEST_F(EnvironmentTest, TheTapSwitchDrawsAnotherSetAtStepOneToThreeRepeatablyBySeed) {
    auto draw = [&](std::uint32_t seed) {
        std::mt19937 random(seed);
        controller->SetEnviromentSet(EnvSetType::Purple, 0);
        std::vector<std::pair<EnvSetType, int>> seen;
        for (int i = 0; i < 120; ++i) {
            const EnvSetType before = controller->lastEnvSet;
            controller->SetRandomOtherEnviromentSet(random);
            EXPECT_NE(controller->lastEnvSet, before);
            EXPECT_NE(controller->lastEnvSet, EnvSetType::Count);
            EXPECT_EQ(Shown().id, EnvironmentController::ToString(controller->lastEnvSet));
            EXPECT_GE(Shown().lastIndex(), 1);
            EXPECT_LE(Shown().lastIndex(), 3);
            seen.emplace_back(controller->lastEnvSet, Shown().lastIndex());
            // Frames pass only on every tenth draw, so most switches come while the previous
            // transition has had no time to run.
            if (i % 10 == 0) Frames(1);
        }
        return seen;
    };
    const auto first = draw(7u);
    EXPECT_EQ(draw(7u), first);
    EXPECT_NE(draw(8u), first);
    std::set<EnvSetType> sets;
    std::set<int> steps;
    for (auto& [s, step] : first) {
        sets.insert(s);
        steps.insert(step);
    }
    // 120 draws are enough for this seed to reach all five sets, Purple included, since only the
    // set last asked for is left out of a draw.
    EXPECT_EQ(sets.size(), 5u);
    EXPECT_EQ(steps, (std::set<int>{1, 2, 3}));
}

// StepLook is called directly instead of ticking the world, so the number and length of the easing
// steps are exact.
TEST_F(EnvironmentTest, ColoursEaseAtTheSamePaceAtAnyFrameRateAndNeverCut) {
    controller->SetEnviromentSet(EnvSetType::Purple, 0);
    controller->StepLook(1.f / 60.f);
    const auto purple = controller->shownLook();
    EXPECT_EQ(purple.main, Template(EnvSetType::Purple)->mainColor);  // the first set shows at once
    EXPECT_EQ(camera->horizonColor, purple.horizon);
    EXPECT_FLOAT_EQ(camera->fogDensity, Template(EnvSetType::Purple)->fogDensity);

    controller->SetEnviromentSet(EnvSetType::Orange, 0);
    const auto target = controller->TargetLook();
    controller->StepLook(1.f / 60.f);
    const auto oneFrame = controller->shownLook();
    // Moved by 1 − 0.92 of the way: between the two, never a cut.
    EXPECT_NEAR(oneFrame.main.r, purple.main.r + (target.main.r - purple.main.r) * 0.08f, 1e-5f);
    EXPECT_NE(oneFrame.main, target.main);
    controller->StepLook(1.f / 60.f);
    const auto twoFrames60 = controller->shownLook();

    // Again from Purple at 30 frames a second: one frame goes as far as two at 60.
    controller->SetEnviromentSet(EnvSetType::Purple, 0);
    // 400 steps leave 0.92^400 of the distance, about 3e-15, so the look is back at Purple before
    // the second run starts.
    for (int i = 0; i < 400; ++i) controller->StepLook(1.f / 60.f);
    controller->SetEnviromentSet(EnvSetType::Orange, 0);
    controller->StepLook(1.f / 30.f);
    const auto oneFrame30 = controller->shownLook();
    // One step of 1/30 s covers 1 − 0.92^2 = 0.1536 of the way, the same as two steps of 1/60 s
    // that each leave 0.92.
    EXPECT_NEAR(oneFrame30.main.r, twoFrames60.main.r, 1e-3f);
    EXPECT_NEAR(oneFrame30.horizon.g, twoFrames60.horizon.g, 1e-3f);
    EXPECT_NEAR(oneFrame30.fogDensity, twoFrames60.fogDensity, 1e-5f);

    for (int i = 0; i < 400; ++i) controller->StepLook(1.f / 60.f);
    EXPECT_NEAR(controller->shownLook().main.g, target.main.g, 1e-4f);
    EXPECT_NEAR(camera->backgroundColor.r, target.sky.r, 1e-4f);
    EXPECT_NEAR(EnvironmentController::ShownBloomColor().g, Template(EnvSetType::Orange)->bloomColor.g, 1e-4f);
    // The scenery's renderers carry the shown colours.
    EXPECT_NEAR(Shown().stepBGMasks[0]->meshRenderer()->color.g,
                target.main.g * Shown().stepBGMasks[0]->brightness, 1e-4f);
}

// The comparisons are strict, so the built-in values must not hit their limits by step 3: an
// accent already white or a fog already at 0 would stop changing and fail here.
TEST_F(EnvironmentTest, StepsBrightenTheAccentAndThinTheFog) {
    const EnvironmentSet& set = *Template(EnvSetType::BlueGreen);
    // Starting values beyond the expected range, so step 0 passes its comparison and becomes the
    // base for step 1.
    float lastSum = -1.f, lastFog = 1.f;
    for (int step = 0; step <= 3; ++step) {
        const engine::Color a = set.AccentForStep(step);
        const float sum = a.r + a.g + a.b;
        EXPECT_GT(sum, lastSum) << step;
        EXPECT_LT(set.FogForStep(step), lastFog) << step;
        lastSum = sum;
        lastFog = set.FogForStep(step);
    }
    EXPECT_EQ(set.AccentForStep(0), set.accentColor);
    controller->SetEnviromentSet(EnvSetType::BlueGreen, 3);
    EXPECT_EQ(controller->TargetLook().accent, set.AccentForStep(3));
}

// A set is shown first, so the bloom colour holds that set's value and the lobby call has
// something to replace. The id field starts at 0, so a non-zero value shows that it was assigned.
TEST_F(EnvironmentTest, TheLobbyBloomColourIsTheFixedOne) {
    controller->SetEnviromentSet(EnvSetType::RedBlack, 0);
    EnvironmentController::SetLobbyBloomColor();
    EXPECT_EQ(EnvironmentController::GlobalBloomColor(), (engine::Color{0.87890625f, 0.30859375f, 0.921875f, 0.f}));
    EXPECT_EQ(EnvironmentController::globalBloomColorID, EnvironmentController::PropertyToID("GlobalBloomColor"));
    EXPECT_NE(EnvironmentController::globalBloomColorID, 0);
}
