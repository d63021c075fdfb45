// Tab strips over toggle groups, animated toggles with glow tips, press feedback, the text shadow, the store
// background's shape and the native-ad slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "meta/services/ServiceIds.h"
#include "ui/common/UI_NativeAd.h"
#include "ui/common/UI_React.h"
#include "ui/common/UI_TabControl.h"
#include "ui/common/UI_TextShadow.h"
#include "ui/common/UI_Toggle.h"
#include "ui/common/UI_WelcomeBG.h"

namespace {

using engine::ui::Animator;
using engine::ui::Toggle;

// Shared ground for the tests: each gets a fresh world, which makes the objects, while the raw
// pointers in `tabs` only point into it. Components that read their fields on waking are put on an
// inactive object, which is switched on once the fields are set.
class TabsAndTogglesTest : public ::testing::Test {
protected:
    // The clock is global and outlives the fixture, so it is reset before each test.
    void SetUp() override { engine::Time::Reset(); }
    engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name, parent);
        engine::ui::EnsureRectTransform(*go);
        return go;
    }
    // Moves the clock before the world ticks, so that components see this frame's delta. At the
    // default step, 6 frames are 0.3 s.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(dt);
            world.Tick();
        }
    }
    // A strip of `n` tabs under a control with a toggle group; tab 0 is the default.
    UI_TabControl* Strip(int n, engine::GameObject*& root) {
        root = Object("tabs");
        // Kept inactive until the toggles, the group and the default tab are in place, so that the
        // control wakes with a complete strip.
        root->SetActive(false);
        root->AddComponent<engine::ui::ToggleGroup>();
        // `tabs` only grows here: a test that builds a second strip clears it first, or tabs[0]
        // would still belong to the first one.
        for (int i = 0; i < n; ++i) tabs.push_back(Object("tab", root->transform())->AddComponent<Toggle>());
        auto* control = root->AddComponent<UI_TabControl>();
        if (n > 0) control->defaultSelectToggle = engine::Ref<Toggle>(tabs[0]);
        root->SetActive(true);
        return control;
    }
    engine::World world;
    std::vector<Toggle*> tabs;
};

TEST_F(TabsAndTogglesTest, TabControlSwitchesTabsAndLogsBadIndices) {
    engine::GameObject* root = nullptr;
    UI_TabControl* control = Strip(3, root);
    // The value is the number of tabs, 3, one past the last valid index 2.
    EXPECT_EQ(control->MaxToggleIndex, 3);
    std::vector<int> changes;
    auto c = control->OnTabChange.Connect([&](int i) { changes.push_back(i); });
    control->OnStartShow();
    EXPECT_TRUE(tabs[0]->isOn());
    // The first show selects the default tab and reports it exactly once.
    EXPECT_EQ(changes, (std::vector<int>{0}));

    struct Case {
        int index;
        const char* error;
        int current;
    };
    // The rows run in order on one control: both bad indices expect 2 because the first row left
    // tab 2 selected, and a refused change keeps the current tab.
    const Case cases[] = {{2, nullptr, 2}, {3, "toggles length is less than index", 2}, {-1, "toggles length is less than index", 2},
                          {1, nullptr, 1}};
    for (const Case& k : cases) {
        // A new capture for each row, so that the error of an earlier row can't satisfy a later
        // one.
        engine::LogCapture capture;
        control->ChangeTo(k.index);
        EXPECT_EQ(control->currentSelectedToggleIndex, k.current) << k.index;
        if (k.error) {
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, k.error)) << k.index;
        }
    }
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_FALSE(tabs[2]->isOn());  // the group keeps one tab on

    control->ChangeTo(2);
    control->SwitchTab();  // from the last back to the first
    EXPECT_EQ(control->currentSelectedToggleIndex, 0);
    control->SwitchTab();
    EXPECT_EQ(control->currentSelectedToggleIndex, 1);

    // A tab chosen before a show keeps it for that show; the next show starts on the default again.
    control->OnStartShow();
    EXPECT_EQ(control->currentSelectedToggleIndex, 1);
    control->OnBeforeLeave();
    control->OnStartShow();
    EXPECT_EQ(control->currentSelectedToggleIndex, 0);
    EXPECT_TRUE(tabs[0]->isOn());

    engine::LogCapture capture;
    engine::GameObject* emptyRoot = nullptr;
    // Without toggles even index 0 is an error, and it has a message of its own, apart from the
    // one for an index out of range.
    tabs.clear();
    Strip(0, emptyRoot)->ChangeTo(0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "toggles is null"));
}

TEST_F(TabsAndTogglesTest, SwitchToggleShowsOnePictureAndMirrorsTheAnimatorBool) {
    engine::GameObject* go = Object("switch");
    go->SetActive(false);
    auto* toggle = go->AddComponent<Toggle>();
    auto* animator = go->AddComponent<Animator>();
    auto* sw = go->AddComponent<UI_SwitchToggle>();
    engine::GameObject* on = Object("on", go->transform());
    engine::GameObject* off = Object("off", go->transform());
    sw->imageOn = engine::Ref<engine::GameObject>(on);
    sw->imageOff = engine::Ref<engine::GameObject>(off);
    go->SetActive(true);
    // Starts with false, then goes on and off again, so both directions of the change are covered.
    // Exactly one of the two pictures is active after each step.
    for (bool value : {false, true, false}) {
        toggle->SetIsOn(value);
        sw->Apply(toggle->isOn());  // the state at creation too
        EXPECT_EQ(animator->GetBool("ToggleIsOn"), value);
        EXPECT_EQ(on->activeSelf(), value);
        EXPECT_EQ(off->activeSelf(), !value);
    }
    // No Apply here, unlike in the loop: the pictures and the animator bool have to follow the
    // toggle's own change.
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(animator->GetBool("ToggleIsOn"));
}

// Two sibling toggles, each with one tip as its child. The first goes through its animator states,
// then the tests check what its later changes do to the second one.
TEST_F(TabsAndTogglesTest, ToggleGlowTipsFollowTheAnimatorStates) {
    engine::GameObject* row = Object("row");
    std::vector<UI_Toggle*> ui;
    std::vector<engine::GameObject*> tips;
    std::vector<Animator*> animators;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* go = Object("toggle", row->transform());
        go->SetActive(false);
        go->AddComponent<Toggle>();
        animators.push_back(go->AddComponent<Animator>());
        auto* t = go->AddComponent<UI_Toggle>();
        go->AddComponent<UI_Toggle_StateBehaviour>();
        tips.push_back(Object("tip", go->transform()));
        t->GlowTipObjs = {engine::Ref<engine::GameObject>(tips.back())};
        t->isNeedFirstGlow = true;
        go->SetActive(true);
        ui.push_back(t);
    }
    Frames(1);
    EXPECT_FALSE(tips[0]->activeSelf());  // switched off at start
    // The row has two toggles and the list holds 2 entries, so a toggle's list of "others"
    // includes itself.
    EXPECT_EQ(ui[0]->otherUIToggles.size(), 2u);

    // Enters a state by calling the behaviour directly with the state's name, so the test needs
    // neither a controller nor frames to reach it.
    auto enter = [&](int i, const char* state) {
        auto* b = animators[i]->GetComponent<UI_Toggle_StateBehaviour>();
        engine::ui::AnimatorStateInfo info;
        info.name = state;
        b->OnStateEnter(*animators[i], info, 0);
    };
    ui[0]->toggle->SetIsOn(true);
    EXPECT_TRUE(animators[0]->GetBool("ToggleIsOn"));
    EXPECT_TRUE(tips[0]->activeSelf());
    enter(0, "In");
    EXPECT_TRUE(ui[0]->isFirstLoop);  // from isNeedFirstGlow
    enter(0, "Loop");
    EXPECT_FALSE(ui[0]->isFirstLoop);
    enter(0, "Out");
    EXPECT_FALSE(tips[0]->activeSelf());
    // Past its first loop a toggle turning on switches the others' tips off.
    tips[1]->SetActive(true);
    // The toggle is still on from above, so it has to go off first for the next line to be a
    // change to on.
    ui[0]->toggle->SetIsOn(false);
    ui[0]->toggle->SetIsOn(true);
    EXPECT_FALSE(tips[1]->activeSelf());

    // With the animator bool off the toggle's changes are ignored entirely.
    ui[1]->UseAnimatorIsOn = false;
    // Off beforehand, so that a tip found on after the change could only have been lit by that
    // change.
    tips[1]->SetActive(false);
    ui[1]->toggle->SetIsOn(true);
    EXPECT_FALSE(animators[1]->GetBool("ToggleIsOn"));
    EXPECT_FALSE(tips[1]->activeSelf());

    // Disabled, a toggle turns off.
    ui[0]->SetEnabled(false);
    EXPECT_FALSE(ui[0]->toggle->isOn());
    EXPECT_FALSE(animators[0]->GetBool("ToggleIsOn"));
}

// Follows one press through its cases: held, a release refused while the control is not
// interactable, a release by leaving, and a press refused from the start.
TEST_F(TabsAndTogglesTest, PressFeedbackShrinksWhileHeldByAnInteractableControl) {
    engine::GameObject* go = Object("button");
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* react = go->AddComponent<UI_React>();
    engine::ui::PointerEventData e;
    auto scale = [&] { return go->transform()->localScale().x; };
    react->OnPointerDown(e);
    EXPECT_FLOAT_EQ(scale(), 0.95f);
    button->SetInteractable(false);
    react->OnPointerUp(e);  // not interactable: stays down
    EXPECT_TRUE(react->isPress);
    EXPECT_FLOAT_EQ(scale(), 0.95f);
    // Ten frames are 0.5 s, longer than the 0.2 s spring back, so a scale still at 0.95 shows that
    // no release has begun.
    Frames(10);
    EXPECT_FLOAT_EQ(scale(), 0.95f);
    button->SetInteractable(true);
    // The pointer leaving ends the press just as lifting it would, now that the control is
    // interactable again.
    react->OnPointerExit(e);
    EXPECT_FALSE(react->isPress);
    Frames(6);  // 0.3 s: the 0.2 s spring back is over
    EXPECT_FLOAT_EQ(scale(), 1.f);
    react->OnPointerUp(e);  // not pressed: nothing
    button->SetInteractable(false);
    react->OnPointerDown(e);
    EXPECT_FALSE(react->isPress);
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

TEST_F(TabsAndTogglesTest, TextShadowCopiesEveryChange) {
    engine::GameObject* go = Object("label");
    // Inactive until the shadow's target is set, so that the component does not wake without it.
    go->SetActive(false);
    auto* label = go->AddComponent<engine::ui::Text>();
    label->SetText("first");
    auto* shadow = Object("shadow")->AddComponent<engine::ui::Text>();
    auto* ts = go->AddComponent<UI_TextShadow>();
    ts->shadowTarget = engine::Ref<engine::ui::Text>(shadow);
    go->SetActive(true);
    // The copy is checked after a frame, not straight after the text is set.
    Frames(1);
    EXPECT_EQ(shadow->text(), "first");
    label->SetText("second");
    Frames(1);
    EXPECT_EQ(shadow->text(), "second");
}

TEST_F(TabsAndTogglesTest, WelcomeBackgroundChangesShapeOnlyWhenTheStoreComesOrGoes) {
    auto controller = std::make_shared<engine::ui::AnimatorController>();
    controller->layers = {{"Base", "ShapeOn", {{"ShapeOn", "", false}, {"ShapeOff", "", false}, {"Idle", "", false}}, {}}};
    engine::GameObject* go = Object("bg");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(controller);
    auto* bg = go->AddComponent<UI_WelcomeBG>();
    // Page changes are expected to play only the two shape states, so Idle marks an animator on
    // which nothing has been played yet.
    animator->Play("Idle");
    struct Step {
        const char* page;
        const char* state;
    };
    // The steps share one background, so each depends on the page before it. The first page plays
    // ShapeOn out of Idle, Store turns the shape off, a second Store leaves it off, and the next
    // other page brings it back.
    const Step steps[] = {{"Skin", "ShapeOn"}, {"Workshop", "ShapeOn"}, {"Store", "ShapeOff"}, {"Store", "ShapeOff"}, {"SongList_Full", "ShapeOn"}};
    for (const Step& s : steps) {
        bg->PageChanged(s.page);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, s.state) << s.page;
    }
    // A first change to the store plays nothing.
    engine::GameObject* other = Object("bg2");
    auto* a2 = other->AddComponent<Animator>();
    a2->SetController(controller);
    a2->Play("Idle");
    other->AddComponent<UI_WelcomeBG>()->PageChanged("Store");
    EXPECT_EQ(a2->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(TabsAndTogglesTest, NativeAdSlotNamesItsUnitAndReportsAFailedLoad) {
    // The unit ids are shared between tests, so they are reset before any is compared.
    ServiceIds::Reset();
    engine::GameObject* go = Object("ad");
    go->SetActive(false);
    auto* ad = go->AddComponent<UI_NativeAd>();
    engine::GameObject* loading = Object("loading", go->transform());
    // Switched off by hand, so that finding it active below shows that the slot's waking turned it
    // on.
    loading->SetActive(false);
    ad->loading = engine::Ref<engine::GameObject>(loading);
    go->SetActive(true);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(ad->adUnitId(), ServiceIds::Ads::NativeAdId_SongList());
    ad->placement = NativeAdPlacement::GenerateSong;
    EXPECT_EQ(ad->adUnitId(), ServiceIds::Ads::NativeAdId_AISong());
    // A value that matches neither placement gives an empty id and does not fall back to the song
    // list's unit.
    ad->placement = static_cast<NativeAdPlacement>(7);
    EXPECT_EQ(ad->adUnitId(), "");
    // Starts as true, so that false afterwards shows both that the callback ran and that it saw
    // the flag still unset.
    bool flagSeenByCallback = true;
    ad->OnLoadFaild = [&] { flagSeenByCallback = ad->isLoadFaild; };
    ad->AdLoadFaild();
    EXPECT_FALSE(flagSeenByCallback);  // the callback runs first
    EXPECT_TRUE(ad->isLoadFaild);
}

}  // namespace
