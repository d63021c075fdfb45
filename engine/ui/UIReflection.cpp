#include "engine/ui/UIReflection.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

using reflect::TypeRegistry;
using reflect::Unsubscribe;

template <class T, class M>
std::function<M(T&)> Get(M (T::*getter)() const) {
    return [getter](T& t) { return (t.*getter)(); };
}
template <class T, class M>
std::function<void(T&, M)> Set(void (T::*setter)(M)) {
    return [setter](T& t, M v) { (t.*setter)(std::move(v)); };
}

Unsubscribe Listen(Event<>& e, std::function<void()> f) {
    auto c = std::make_shared<Connection>(e.Connect(std::move(f)));
    return [c] { c->Disconnect(); };
}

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
    r.Register<GameObject>("engine::GameObject")
        .Base<Object>()
        .Property<bool>("activeSelf", [](GameObject& g) { return g.activeSelf(); }, [](GameObject& g, bool v) { g.SetActive(v); })
        .Property<std::string>("tag", [](GameObject& g) { return g.tag(); }, [](GameObject& g, std::string t) { g.SetTag(std::move(t)); })
        .Property<std::int32_t>("layer", [](GameObject& g) { return g.layer(); }, [](GameObject& g, std::int32_t l) { g.SetLayer(l); });
    r.Register<Component>("engine::Component")
        .Base<Object>()
        .Property<bool>("enabled", Get(&Component::enabled), Set(&Component::SetEnabled));
    r.Register<Transform>("engine::Transform")
        .Base<Component>()
        .Property<Vector3>("localPosition", Get(&Transform::localPosition), Set(&Transform::SetLocalPosition))
        .Property<Vector3>("localScale", Get(&Transform::localScale), Set(&Transform::SetLocalScale))
        .Property<Vector3>("localEulerAngles", Get(&Transform::localEulerAngles), Set(&Transform::SetLocalEulerAngles));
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
    r.Register<RectMask2D>("engine::ui::RectMask2D").Base<Component>().Factory();
    r.Register<GraphicRaycaster>("engine::ui::GraphicRaycaster").Base<Component>().Factory();
    r.Register<CanvasGroup>("engine::ui::CanvasGroup")
        .Base<Component>()
        .Factory()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.Register<Graphic>("engine::ui::Graphic")
        .Base<Component>()
        .Property<Color>("color", Get(&Graphic::color), Set(&Graphic::SetColor))
        .Property<bool>("raycastTarget", Get(&Graphic::raycastTarget), Set(&Graphic::SetRaycastTarget))
        .Property<std::string>("material", [](Graphic& g) { return g.material(); },
                               [](Graphic& g, std::string m) { g.SetMaterial(std::move(m)); });
    r.Register<Sprite>("engine::ui::Sprite").Base<Object>();
    r.Register<Image>("engine::ui::Image")
        .Base<Graphic>()
        .Factory()
        .Property<Sprite*>("sprite", [](Image& i) { return const_cast<Sprite*>(i.sprite()); }, [](Image& i, Sprite* s) { i.SetSprite(s); })
        .Property<float>("fillAmount", Get(&Image::fillAmount), Set(&Image::SetFillAmount))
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
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    r.Register<BaseMeshEffect>("engine::ui::BaseMeshEffect").Base<Component>();
    r.Register<Shadow>("engine::ui::Shadow")
        .Base<BaseMeshEffect>()
        .Factory()
        .Property<Color>("effectColor", Get(&Shadow::effectColor), Set(&Shadow::SetEffectColor))
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
    r.Register<Outline>("engine::ui::Outline").Base<Shadow>().Factory();
    r.Register<Selectable>("engine::ui::Selectable")
        .Base<Component>()
        .Property<bool>("interactable", Get(&Selectable::interactable), Set(&Selectable::SetInteractable));
    r.Register<Button>("engine::ui::Button")
        .Base<Selectable>()
        .Factory()
        .Event("onClick", [](Button& b, std::function<void()> f) { return Listen(b.onClick, std::move(f)); });
    r.Register<ToggleGroup>("engine::ui::ToggleGroup").Base<Component>().Factory().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    r.Register<Toggle>("engine::ui::Toggle")
        .Base<Selectable>()
        .Factory()
        .Property<bool>("isOn", Get(&Toggle::isOn), Set(&Toggle::SetIsOn))
        .Property<ToggleGroup*>("group", Get(&Toggle::group), Set(&Toggle::SetGroup))
        .EventWithParameters("onValueChanged", 1);
    r.Register<EventSystem>("engine::ui::EventSystem").Base<Component>().Factory();
    r.Register<Animator>("engine::ui::Animator").Base<Component>().Factory().Configurable();
}

}  // namespace

void RegisterUITypes() { ENGINE_REFLECT_ONCE(RegisterAll); }

}  // namespace engine::ui
