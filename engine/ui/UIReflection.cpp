/*
 * Describes the engine's scene objects, components, widgets and enums to the global type registry:
 * name, base, members and, where one is given, a factory. RegisterUITypes runs RegisterAll, which
 * registers the scene and basic UI types and calls RegisterWidgets, which in turn calls
 * RegisterScrolling; each type comes after its base. Small adapters turn getters, setters and Ref
 * members into the accessors the registry takes. The template builder finds types and members by
 * these strings, so renaming one here breaks the templates that use it. Properties go through
 * functions, fields straight to the data member.
 */
#include "engine/ui/UIReflection.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGradient.h"
#include "engine/ui/ToggleAnimator.h"
#include "engine/video/VideoPlayer.h"

namespace engine::ui {

namespace {

using reflect::TypeRegistry;
using reflect::Unsubscribe;

// Adapts a const getter to the accessor form. T and M are deduced from the member pointer, so the
// accessor yields exactly the getter's return type, and it captures the pointer alone, so one
// accessor serves all instances.
template <class T, class M>
std::function<M(T&)> Get(M (T::*getter)() const) {
    return [getter](T& t) { return (t.*getter)(); };
}
// M is the setter's own parameter type, so a setter taking a value gets it moved in. The setter is
// called instead of the data being written, so whatever it does on a change also happens for
// writes through the registry.
template <class T, class M>
std::function<void(T&, M)> Set(void (T::*setter)(M)) {
    return [setter](T& t, M v) { (t.*setter)(std::move(v)); };
}

// The connection is held by shared pointer because std::function copies its target: all copies of
// the returned function then disconnect the one connection made here.
Unsubscribe Listen(Event<>& e, std::function<void()> f) {
    auto c = std::make_shared<Connection>(e.Connect(std::move(f)));
    return [c] { c->Disconnect(); };
}

// A reference member read and written as a pointer.
template <class T, class P>
std::function<P*(T&)> GetRef(Ref<P> T::*member) {
    return [member](T& t) { return (t.*member).get(); };
}
template <class T, class P>
std::function<void(T&, P*)> SetRef(Ref<P> T::*member) {
    // Builds a fresh Ref from the pointer, replacing the one held before; this lets the registry
    // deal in plain pointers while the component keeps a Ref.
    return [member](T& t, P* p) { t.*member = Ref<P>(p); };
}

// Registers one layout group type under its own name; the horizontal and vertical groups have the
// same members, so one body serves both. Each padding side is a property of its own, so setting
// paddingLeft to 10 leaves the other three sides as they were. The word template before the
// chained calls is needed because their type depends on G.
template <class G>
void RegisterLayoutGroup(TypeRegistry& r, const char* name) {
    r.Register<G>(name)
        .template Base<Component>()
        .Factory()
        .template Property<std::int32_t>("paddingLeft", [](G& g) { return g.padding.left; }, [](G& g, std::int32_t v) { g.padding.left = v; })
        .template Property<std::int32_t>("paddingRight", [](G& g) { return g.padding.right; }, [](G& g, std::int32_t v) { g.padding.right = v; })
        .template Property<std::int32_t>("paddingTop", [](G& g) { return g.padding.top; }, [](G& g, std::int32_t v) { g.padding.top = v; })
        .template Property<std::int32_t>("paddingBottom", [](G& g) { return g.padding.bottom; }, [](G& g, std::int32_t v) { g.padding.bottom = v; })
        .template Property<float>("spacing", [](G& g) { return g.spacing; }, [](G& g, float v) { g.spacing = v; })
        .template Property<TextAnchor>("childAlignment", [](G& g) { return g.childAlignment; }, [](G& g, TextAnchor v) { g.childAlignment = v; })
        .template Property<bool>("childControlWidth", [](G& g) { return g.childControlWidth; }, [](G& g, bool v) { g.childControlWidth = v; })
        .template Property<bool>("childControlHeight", [](G& g) { return g.childControlHeight; }, [](G& g, bool v) { g.childControlHeight = v; })
        .template Property<bool>("childForceExpandWidth", [](G& g) { return g.childForceExpandWidth; },
                        [](G& g, bool v) { g.childForceExpandWidth = v; })
        .template Property<bool>("childForceExpandHeight", [](G& g) { return g.childForceExpandHeight; },
                        [](G& g, bool v) { g.childForceExpandHeight = v; });
}

// Scroll views, recycled lists and toggle animators.
void RegisterScrolling(TypeRegistry& r) {
    // The numbers are written by hand beside the names and must equal the C++ enumerators: a name
    // in a template is turned into the number listed here, so a reordered enum needs the same
    // change in its table.
    r.RegisterEnum<ScrollRect::MovementType>("engine::ui::ScrollRect::MovementType",
                                             {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    // content and viewport are references: a template can give them as an object with path and
    // type, and they are then filled in once the whole tree is built, so they may point to objects
    // that come later in the file. onValueChanged is listed with its parameter count and no
    // connect function, unlike Button's onClick.
    r.Register<ScrollRect>("engine::ui::ScrollRect")
        .Base<Component>()
        .Factory()
        .Property<RectTransform*>("content", GetRef(&ScrollRect::content), SetRef(&ScrollRect::content))
        .Property<RectTransform*>("viewport", GetRef(&ScrollRect::viewport), SetRef(&ScrollRect::viewport))
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("snapPitch", &ScrollRect::snapPitch)
        .Field("snapOrigin", &ScrollRect::snapOrigin)
        .Field("snapSpeed", &ScrollRect::snapSpeed)
        .Field("snapDuration", &ScrollRect::snapDuration)
        .EventWithParameters("onValueChanged", 1);
    r.Register<RecycledList>("engine::ui::RecycledList")
        .Base<Component>()
        .Factory()
        .Property<ScrollRect*>("scrollRect", GetRef(&RecycledList::scrollRect), SetRef(&RecycledList::scrollRect))
        .Property<GameObject*>("cellTemplate", GetRef(&RecycledList::cellTemplate), SetRef(&RecycledList::cellTemplate))
        .Field("cellSize", &RecycledList::cellSize)
        .Field("spacing", &RecycledList::spacing)
        .Field("paddingStart", &RecycledList::paddingStart)
        .Field("paddingEnd", &RecycledList::paddingEnd)
        .Field("overscan", &RecycledList::overscan);
    r.Register<ToggleAnimator>("engine::ui::ToggleAnimator").Base<Component>().Factory().Field("parameter", &ToggleAnimator::parameter);
}

// Sliders, raw images, layout, text gradients and particle emitters.
void RegisterWidgets(TypeRegistry& r) {
    r.RegisterEnum<Slider::Direction>("engine::ui::Slider::Direction",
                                      {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.RegisterEnum<ContentSizeFitter::FitMode>("engine::ui::ContentSizeFitter::FitMode",
                                               {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    // Range and value go through the setters. A template's keys reach them in sorted order, not
    // file order, since the JSON object keeps them sorted: maxValue, minValue, value, then
    // wholeNumbers. The range is thus in place before the value is set.
    r.Register<Slider>("engine::ui::Slider")
        .Base<Selectable>()
        .Factory()
        .Property<RectTransform*>("fillRect", GetRef(&Slider::fillRect), SetRef(&Slider::fillRect))
        .Property<RectTransform*>("handleRect", GetRef(&Slider::handleRect), SetRef(&Slider::handleRect))
        .Field("direction", &Slider::direction)
        .Property<float>("minValue", Get(&Slider::minValue), Set(&Slider::SetMinValue))
        .Property<float>("maxValue", Get(&Slider::maxValue), Set(&Slider::SetMaxValue))
        .Property<bool>("wholeNumbers", Get(&Slider::wholeNumbers), Set(&Slider::SetWholeNumbers))
        .Property<float>("value", Get(&Slider::value), Set(&Slider::SetValue))
        .EventWithParameters("onValueChanged", 1);
    r.RegisterEnum<InputField::LineType>("engine::ui::InputField::LineType", {{"SingleLine", 0}, {"MultiLineNewline", 1}});
    // The same sorted order puts characterLimit before text, so the limit is already set when
    // SetText runs. placeholder is typed as Graphic, so an Image or a Text fits it.
    r.Register<InputField>("engine::ui::InputField")
        .Base<Selectable>()
        .Factory()
        .Property<Text*>("textComponent", GetRef(&InputField::textComponent), SetRef(&InputField::textComponent))
        .Property<Graphic*>("placeholder", GetRef(&InputField::placeholder), SetRef(&InputField::placeholder))
        .Field("lineType", &InputField::lineType)
        .Property<std::int32_t>("characterLimit", Get(&InputField::characterLimit), Set(&InputField::SetCharacterLimit))
        .Property<std::string>("text", [](InputField& f) { return f.text(); }, [](InputField& f, std::string s) { f.SetText(std::move(s)); })
        .EventWithParameters("onValueChanged", 1)
        .EventWithParameters("onEndEdit", 1);
    r.Register<RawImage>("engine::ui::RawImage").Base<Image>().Factory();
    r.Register<video::VideoPlayer>("engine::video::VideoPlayer")
        .Base<Component>()
        .Factory()
        .Field("playOnAwake", &video::VideoPlayer::playOnAwake)
        .Field("isLooping", &video::VideoPlayer::isLooping);
    RegisterLayoutGroup<HorizontalLayoutGroup>(r, "engine::ui::HorizontalLayoutGroup");
    RegisterLayoutGroup<VerticalLayoutGroup>(r, "engine::ui::VerticalLayoutGroup");
    // The registered names are shorter than the members behind them: preferredWidth writes
    // preferredWidthValue, and preferredHeight likewise.
    r.Register<LayoutElement>("engine::ui::LayoutElement")
        .Base<Component>()
        .Factory()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue);
    r.Register<ContentSizeFitter>("engine::ui::ContentSizeFitter")
        .Base<Component>()
        .Factory()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    // Makes the getter and setter of one corner from a pointer to that colour in VertexGradient,
    // so four calls cover the gradient. The explicit std::function types give the pair one type
    // for all corners.
    auto corner = [](Color VertexGradient::*c) {
        return std::make_pair(std::function<Color(TextGradient&)>([c](TextGradient& g) { return g.colorGradient().*c; }),
                              std::function<void(TextGradient&, Color)>([c](TextGradient& g, Color v) {
                                  // The gradient is set as a whole, so the current one is copied,
                                  // one colour replaced and the result written back; with just
                                  // topLeft set, the other three corners keep their colours.
                                  VertexGradient next = g.colorGradient();
                                  next.*c = v;
                                  g.SetColorGradient(next);
                              }));
    };
    auto tl = corner(&VertexGradient::topLeft), tr = corner(&VertexGradient::topRight);
    auto bl = corner(&VertexGradient::bottomLeft), br = corner(&VertexGradient::bottomRight);
    r.Register<TextGradient>("engine::ui::TextGradient")
        .Base<BaseMeshEffect>()
        .Factory()
        .Property<Color>("topLeft", tl.first, tl.second)
        .Property<Color>("topRight", tr.first, tr.second)
        .Property<Color>("bottomLeft", bl.first, bl.second)
        .Property<Color>("bottomRight", br.first, br.second);
    r.Register<PointerInputModule>("engine::ui::PointerInputModule")
        .Base<Component>()
        .Factory()
        .Field("tapSlop", &PointerInputModule::tapSlop)
        .Field("tapTime", &PointerInputModule::tapTime)
        .Field("dragThreshold", &PointerInputModule::dragThreshold);
    RegisterScrolling(r);
    r.Register<ParticleSystem>("engine::ParticleSystem").Base<Component>().Factory().Field("startColor", &ParticleSystem::startColor);
}

// Types go in after their bases: Object, then GameObject and Component, then the component types.
// Keep that order when adding one, and put an enum before the type whose member uses it, as done
// here.
void RegisterAll() {
    auto& r = TypeRegistry::Global();
    r.RegisterEnum<RenderMode>("engine::ui::RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    r.RegisterEnum<Image::Type>("engine::ui::Image::Type", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    r.RegisterEnum<Image::FillMethod>("engine::ui::Image::FillMethod", {{"Horizontal", 0}, {"Vertical", 1}});
    r.RegisterEnum<HorizontalWrapMode>("engine::ui::HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
    r.RegisterEnum<VerticalWrapMode>("engine::ui::VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
    r.RegisterEnum<TextAnchor>("engine::ui::TextAnchor",
                               {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                                {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    r.RegisterEnum<Navigation::Mode>("engine::ui::Navigation::Mode",
                                     {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}});

    r.Register<Object>("engine::Object").Property<std::string>("name", [](Object& o) { return o.name(); },
                                                               [](Object& o, std::string n) { o.SetName(std::move(n)); });
    // No factory is given: the template builder makes objects through World::CreateTemplate. There
    // the keys active, layer and tag are read by the builder itself and do not pass through these
    // properties.
    r.Register<GameObject>("engine::GameObject")
        .Base<Object>()
        .Property<bool>("activeSelf", [](GameObject& g) { return g.activeSelf(); }, [](GameObject& g, bool v) { g.SetActive(v); })
        .Property<std::string>("tag", [](GameObject& g) { return g.tag(); }, [](GameObject& g, std::string t) { g.SetTag(std::move(t)); })
        .Property<std::int32_t>("layer", [](GameObject& g) { return g.layer(); }, [](GameObject& g, std::int32_t l) { g.SetLayer(l); });
    // enabled is registered once here and found on each component type by the walk down its bases,
    // so a type without members of its own still has it.
    r.Register<Component>("engine::Component")
        .Base<Object>()
        .Property<bool>("enabled", Get(&Component::enabled), Set(&Component::SetEnabled));
    r.Register<Transform>("engine::Transform")
        .Base<Component>()
        .Property<Vector3>("localPosition", Get(&Transform::localPosition), Set(&Transform::SetLocalPosition))
        .Property<Vector3>("localScale", Get(&Transform::localScale), Set(&Transform::SetLocalScale))
        .Property<Vector3>("localEulerAngles", Get(&Transform::localEulerAngles), Set(&Transform::SetLocalEulerAngles));
    // The rect block of a template is written through these setters in sorted key order:
    // anchorMax, anchorMin, anchoredPosition, anchoredPosition3D, offsetMax, offsetMin, pivot,
    // sizeDelta. The anchors therefore come first, and if a block has both offsets and sizeDelta,
    // sizeDelta is written last.
    r.Register<RectTransform>("engine::ui::RectTransform")
        .Base<Transform>()
        .Factory()
        .Property<Vector2>("anchorMin", Get(&RectTransform::anchorMin), Set(&RectTransform::SetAnchorMin))
        .Property<Vector2>("anchorMax", Get(&RectTransform::anchorMax), Set(&RectTransform::SetAnchorMax))
        .Property<Vector2>("anchoredPosition", Get(&RectTransform::anchoredPosition), Set(&RectTransform::SetAnchoredPosition))
        .Property<Vector3>("anchoredPosition3D", Get(&RectTransform::anchoredPosition3D), Set(&RectTransform::SetAnchoredPosition3D))
        .Property<Vector2>("sizeDelta", Get(&RectTransform::sizeDelta), Set(&RectTransform::SetSizeDelta))
        .Property<Vector2>("pivot", Get(&RectTransform::pivot), Set(&RectTransform::SetPivot))
        .Property<Vector2>("offsetMin", Get(&RectTransform::offsetMin), Set(&RectTransform::SetOffsetMin))
        .Property<Vector2>("offsetMax", Get(&RectTransform::offsetMax), Set(&RectTransform::SetOffsetMax));
    r.Register<Canvas>("engine::ui::Canvas")
        .Base<Component>()
        .Factory()
        .Field("renderMode", &Canvas::renderMode)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor);
    r.Register<CanvasScaler>("engine::ui::CanvasScaler")
        .Base<Component>()
        .Factory()
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    // Registered with no members so that a template can list it as a component; the same goes for
    // GraphicRaycaster and EventSystem.
    r.Register<RectMask2D>("engine::ui::RectMask2D").Base<Component>().Factory();
    r.Register<GraphicRaycaster>("engine::ui::GraphicRaycaster").Base<Component>().Factory();
    r.Register<CanvasGroup>("engine::ui::CanvasGroup")
        .Base<Component>()
        .Factory()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Has no factory and serves as a base. A template reference of type engine::ui::Graphic
    // matches the first Image, RawImage or Text on the target, because the look-up tests with IsA.
    r.Register<Graphic>("engine::ui::Graphic")
        .Base<Component>()
        .Property<Color>("color", Get(&Graphic::color), Set(&Graphic::SetColor))
        .Property<bool>("raycastTarget", Get(&Graphic::raycastTarget), Set(&Graphic::SetRaycastTarget))
        .Property<std::string>("material", [](Graphic& g) { return g.material(); },
                               [](Graphic& g, std::string m) { g.SetMaterial(std::move(m)); });
    r.Register<Sprite>("engine::ui::Sprite").Base<Object>();
    // The sprite getter drops const because the property type is a plain Sprite pointer, which the
    // setter also takes. A null in a template is passed on as an empty reference.
    r.Register<Image>("engine::ui::Image")
        .Base<Graphic>()
        .Factory()
        .Property<Sprite*>("sprite", [](Image& i) { return const_cast<Sprite*>(i.sprite()); }, [](Image& i, Sprite* s) { i.SetSprite(s); })
        .Property<float>("fillAmount", Get(&Image::fillAmount), Set(&Image::SetFillAmount))
        .Property<float>("pixelsPerUnitMultiplier", Get(&Image::pixelsPerUnitMultiplier), Set(&Image::SetPixelsPerUnitMultiplier))
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin);
    r.Register<Text>("engine::ui::Text")
        .Base<Graphic>()
        .Factory()
        .Property<std::string>("text", [](Text& t) { return t.text(); }, [](Text& t, std::string s) { t.SetText(std::move(s)); })
        .Property<std::int32_t>("fontSize", Get(&Text::fontSize), Set(&Text::SetFontSize))
        .Field("alignment", &Text::alignment)
        .Field("supportRichText", &Text::supportRichText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("font", &Text::font)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("spriteAsset", &Text::spriteAsset);
    r.Register<BaseMeshEffect>("engine::ui::BaseMeshEffect").Base<Component>();
    r.Register<Shadow>("engine::ui::Shadow")
        .Base<BaseMeshEffect>()
        .Factory()
        .Property<Color>("effectColor", Get(&Shadow::effectColor), Set(&Shadow::SetEffectColor))
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
    r.Register<Outline>("engine::ui::Outline").Base<Shadow>().Factory();
    r.RegisterEnum<Selectable::Transition>("engine::ui::Selectable::Transition", {{"None", 0}, {"Animation", 1}});
    r.Register<Selectable>("engine::ui::Selectable")
        .Base<Component>()
        .Property<bool>("interactable", Get(&Selectable::interactable), Set(&Selectable::SetInteractable))
        .Field("transition", &Selectable::transition);
    // onClick is given a connect function: it attaches the handler with Listen and returns the
    // function that detaches it again.
    r.Register<Button>("engine::ui::Button")
        .Base<Selectable>()
        .Factory()
        .Event("onClick", [](Button& b, std::function<void()> f) { return Listen(b.onClick, std::move(f)); });
    r.Register<ToggleGroup>("engine::ui::ToggleGroup").Base<Component>().Factory().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // A template that gives group as a path joins it after isOn is set, since references wait
    // until the tree is complete while isOn is written at once.
    r.Register<Toggle>("engine::ui::Toggle")
        .Base<Selectable>()
        .Factory()
        .Property<bool>("isOn", Get(&Toggle::isOn), Set(&Toggle::SetIsOn))
        .Property<ToggleGroup*>("group", Get(&Toggle::group), Set(&Toggle::SetGroup))
        .EventWithParameters("onValueChanged", 1);
    // Comes after Selectable, Image and BaseMeshEffect, which Slider, InputField, RawImage and
    // TextGradient name as their bases.
    RegisterWidgets(r);
    r.Register<EventSystem>("engine::ui::EventSystem").Base<Component>().Factory();
    // Configurable: fields of a template that match no registered member are collected and passed
    // to Configure instead of being refused.
    r.Register<Animator>("engine::ui::Animator").Base<Component>().Factory().Configurable();
}

}  // namespace

// Build calls this ahead of each template, so the macro has to keep RegisterAll from running again
// after the first time.
void RegisterUITypes() { ENGINE_REFLECT_ONCE(RegisterAll); }

}  // namespace engine::ui
