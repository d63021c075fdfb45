/*
 * Enters the view system's enums and components in the global type registry under fixed text
 * names, so that code holding only a name can find the type and set its fields. The engine's UI
 * types and the palette types are entered by the same run. RegisterViewSystemTypes is the one way
 * in; the loader calls it before it reads the configuration or builds a template. A component or
 * field that is to be reached by name has to be listed here as well as declared in its class.
 */
#include "viewsystem/ViewSystemTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIReflection.h"
#include "framework/Utility/PaletteReflection.h"
#include "viewsystem/SafePadding.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewRuntimeOverride.h"

namespace ZelkorGames::ViewSystem {

namespace {

// The names are string literals, separate from the C++ identifiers. Renaming a member in C++
// therefore leaves its registered name as it was, while changing a literal cuts off data that uses
// the old name.
void RegisterAll() {
    engine::ui::RegisterUITypes();
    RegisterPaletteTypes();
    auto& r = engine::reflect::TypeRegistry::Global();
    // Pairs each name with its number by hand. The compiler does not compare these numbers with
    // the enum, so a value that is added or moved there must be changed here too.
    r.RegisterEnum<ViewElement::TransitionType>("ZelkorGames::ViewSystem::ViewElement::TransitionType",
                                                {{"Animator", 0}, {"CanvasGroupAlpha", 1}, {"ActiveSwitch", 2}, {"Custom", 3}});
    r.RegisterEnum<ViewElement::AnimatorTransitionType>("ZelkorGames::ViewSystem::ViewElement::AnimatorTransitionType",
                                                        {{"Direct", 0}, {"Trigger", 1}});
    // The numbers run from 0 to 36 without a gap. QuadEaseOut is 6, the same number that
    // ViewPageItem::easeType has as its default.
    r.RegisterEnum<EaseStyle>("ZelkorGames::EaseStyle", {{"Linear", 0}, {"LinearEaseIn", 1}, {"LinearEaseOut", 2}, {"LinearEaseInOut", 3}, {"QuadEaseIn", 4}, {"QuadEaseInOut", 5}, {"QuadEaseOut", 6}, {"BounceEaseIn", 7}, {"BounceEaseOut", 8}, {"BounceEaseInOut", 9}, {"CircleEaseIn", 10}, {"CircleEaseOut", 11}, {"CircleEaseInOut", 12}, {"CubicEaseIn", 13}, {"CubicEaseOut", 14}, {"CubicEaseInOut", 15}, {"ElasticEaseIn", 16}, {"ElasticEaseOut", 17}, {"ElasticEaseInOut", 18}, {"ExpoEaseIn", 19}, {"ExpoEaseOut", 20}, {"ExpoEaseInOut", 21}, {"BackEaseIn", 22}, {"BackEaseOut", 23}, {"BackEaseInOut", 24}, {"QuartEaseIn", 25}, {"QuartEaseOut", 26}, {"QuartEaseInOut", 27}, {"QuintEaseIn", 28}, {"QuintEaseOut", 29}, {"QuintEaseInOut", 30}, {"SineEaseIn", 31}, {"SineEaseOut", 32}, {"SineEaseInOut", 33}, {"StrongEaseIn", 34}, {"StrongEaseOut", 35}, {"StrongEaseInOut", 36}});
    // Only the members listed here can be reached by name; the live state of an element stays out
    // of the registry.
    r.Register<ViewElement>("ZelkorGames::ViewSystem::ViewElement")
        .Base<engine::Component>()
        .Factory()
        .Field("IsUnique", &ViewElement::IsUnique)
        .Field("transition", &ViewElement::transition)
        .Field("animatorTransitionType", &ViewElement::animatorTransitionType)
        .Field("AnimationStateName_In", &ViewElement::AnimationStateName_In)
        .Field("AnimationStateName_Out", &ViewElement::AnimationStateName_Out)
        .Field("AnimationStateName_Loop", &ViewElement::AnimationStateName_Loop)
        .Field("isSkipOutAnimation", &ViewElement::isSkipOutAnimation)
        .Field("canvasInTime", &ViewElement::canvasInTime)
        .Field("canvasOutTime", &ViewElement::canvasOutTime)
        .Field("canvasInEase", &ViewElement::canvasInEase)
        .Field("canvasOutEase", &ViewElement::canvasOutEase)
        .Field("DisableSceneObjectOnComplete", &ViewElement::DisableSceneObjectOnComplete)
        .Field("DestroyIfNoPool", &ViewElement::DestroyIfNoPool);
    // Registered apart from ViewElement, as a component of its own; its single field is the manual
    // mode switch.
    r.Register<ViewElementGroup>("ZelkorGames::ViewSystem::ViewElementGroup")
        .Base<engine::Component>()
        .Factory()
        .Field("OnlyManualMode", &ViewElementGroup::OnlyManualMode);
    // Types without a Field call can be named and created but offer no settings of their own.
    r.Register<NestedViewElement>("ZelkorGames::ViewSystem::NestedViewElement").Base<engine::Component>().Factory();
    r.Register<ViewElementLifeCycle>("ZelkorGames::ViewSystem::ViewElementLifeCycle").Base<engine::Component>().Factory();
    r.Register<ViewRuntimeOverride>("ZelkorGames::ViewSystem::ViewRuntimeOverride").Base<engine::Component>().Factory();
    r.Register<SafePadding>("ZelkorGames::ViewSystem::SafePadding").Base<engine::Component>().Factory().Field("flipPadding", &SafePadding::flipPadding);
    // The only type here whose base is another view system component; ViewElementLifeCycle is
    // entered above, ahead of it. The four edges are members of the nested margin, which a single
    // member pointer cannot reach, so each gets a getter and a setter. They appear as plain
    // floats: setting "top" to 12 writes margin.top and leaves the other edges alone.
    r.Register<ViewMarginFixer>("ZelkorGames::ViewSystem::ViewMarginFixer")
        .Base<ViewElementLifeCycle>()
        .Factory()
        .Field("RebuildLayoutAfterFix", &ViewMarginFixer::RebuildLayoutAfterFix)
        .Property<float>("top", [](ViewMarginFixer& f) { return f.margin.top; }, [](ViewMarginFixer& f, float v) { f.margin.top = v; })
        .Property<float>("bottom", [](ViewMarginFixer& f) { return f.margin.bottom; }, [](ViewMarginFixer& f, float v) { f.margin.bottom = v; })
        .Property<float>("left", [](ViewMarginFixer& f) { return f.margin.left; }, [](ViewMarginFixer& f, float v) { f.margin.left = v; })
        .Property<float>("right", [](ViewMarginFixer& f) { return f.margin.right; }, [](ViewMarginFixer& f, float v) { f.margin.right = v; });
    r.Register<ViewSystemLayoutRebuilder>("ZelkorGames::ViewSystem::ViewSystemLayoutRebuilder").Base<engine::Component>().Factory();
}

}  // namespace

// The loader calls this each time it creates a controller, so repeated calls are normal and go
// through the once macro instead of running RegisterAll directly.
void RegisterViewSystemTypes() { ENGINE_REFLECT_ONCE(RegisterAll); }

}  // namespace ZelkorGames::ViewSystem
