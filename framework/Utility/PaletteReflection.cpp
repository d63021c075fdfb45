/*
 * Describes the gradient, the palette asset and the palette control to the type registry, and four
 * asset classes to the asset database. The small templates at the top turn member function
 * pointers and Ref members into the getter and setter functions that the properties take.
 * RegisterPaletteTypes is the way in and runs RegisterAll through ENGINE_REFLECT_ONCE.
 */
#include "framework/Utility/PaletteReflection.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIReflection.h"
#include "framework/Utility/Palette.h"
#include "framework/Utility/SmallAssets.h"

namespace ZelkorGames {

namespace {

// Captures only the member pointer. The object arrives with each call, so one wrapper serves every
// instance.
template <class T, class M>
std::function<M(T&)> Get(M (T::*getter)() const) {
    return [getter](T& t) { return (t.*getter)(); };
}
// M is whatever the setter takes, and std::move spares a by-value parameter a second copy.
template <class T, class M>
std::function<void(T&, M)> Set(void (T::*setter)(M)) {
    return [setter](T& t, M v) { (t.*setter)(std::move(v)); };
}
// A reference member read and written as a pointer.
template <class T, class P>
std::function<P*(T&)> GetRef(engine::Ref<P> T::*member) {
    return [member](T& t) { return (t.*member).get(); };
}
// A plain assignment to the member, so no method of the owner runs. A property that must react to
// the change needs a setter of its own, as palette has below.
template <class T, class P>
std::function<void(T&, P*)> SetRef(engine::Ref<P> T::*member) {
    return [member](T& t, P* p) { t.*member = p; };
}

void RegisterAll() {
    // The entries below name UI types as a base and as property types.
    engine::ui::RegisterUITypes();
    auto& r = engine::reflect::TypeRegistry::Global();
    r.RegisterEnum<GradientMode>("ZelkorGames::GradientMode", {{"Global", 0}, {"Local", 1}});
    r.RegisterEnum<GradientDir>("ZelkorGames::GradientDir",
                                {{"Vertical", 0}, {"Horizontal", 1}, {"DiagonalLeftToRight", 2}, {"DiagonalRightToLeft", 3}});
    // The numbers repeat the enumerators by hand, as Pressed is 2 in Palette.h, so a change to the
    // enum must be made here too.
    r.RegisterEnum<PaletteControl::SelectionState>(
        "ZelkorGames::PaletteControl::SelectionState",
        {{"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3}, {"Disabled", 4}});

    // These properties go through the setters, so a template changes a gradient by the same calls
    // as code does.
    r.Register<Gradient>("ZelkorGames::Gradient")
        .Base<engine::ui::BaseMeshEffect>()
        .Factory()
        .Property<GradientMode>("GradientMode", Get(&Gradient::GradientMode), Set(&Gradient::SetGradientMode))
        .Property<GradientDir>("GradientDir", Get(&Gradient::GradientDir), Set(&Gradient::SetGradientDir))
        .Property<bool>("OverwriteAllColor", Get(&Gradient::OverwriteAllColor), Set(&Gradient::SetOverwriteAllColor))
        .Property<engine::Color>("Vertex1", Get(&Gradient::Vertex1), Set(&Gradient::SetVertex1))
        .Property<engine::Color>("Vertex2", Get(&Gradient::Vertex2), Set(&Gradient::SetVertex2));

    // SelectablePalette::FromJson keeps its own list of the same names, so a new colour has to be
    // added in both places.
    r.Register<SelectablePalette>("ZelkorGames::SelectablePalette")
        .Base<engine::Object>()
        .Field("addHighlightedColor", &SelectablePalette::addHighlightedColor)
        .Field("addPressedColor", &SelectablePalette::addPressedColor)
        .Field("normalColorV1", &SelectablePalette::normalColorV1)
        .Field("normalColorV2", &SelectablePalette::normalColorV2)
        .Field("disabledColorV1", &SelectablePalette::disabledColorV1)
        .Field("disabledColorV2", &SelectablePalette::disabledColorV2)
        .Field("shadowNormalColor", &SelectablePalette::shadowNormalColor)
        .Field("shadowDisabledColor", &SelectablePalette::shadowDisabledColor);

    // The palette is set through SetPalette, which paints at once: targets assigned before it get
    // their colours then, later ones wait for the next paint. currentSelectionState has no setter
    // because it is worked out from the flags.
    r.Register<PaletteControl>("ZelkorGames::PaletteControl")
        .Base<engine::Component>()
        .Factory()
        .Property<Gradient*>("gradient", GetRef(&PaletteControl::gradient), SetRef(&PaletteControl::gradient))
        .Property<engine::ui::Image*>("shadowImage", GetRef(&PaletteControl::shadowImage), SetRef(&PaletteControl::shadowImage))
        .Property<engine::ui::Shadow*>("shadowComponent", GetRef(&PaletteControl::shadowComponent),
                                       SetRef(&PaletteControl::shadowComponent))
        .Property<SelectablePalette*>("palette", GetRef(&PaletteControl::palette),
                                      [](PaletteControl& c, SelectablePalette* p) { c.SetPalette(p); })
        .Property<engine::ui::Selectable*>("selectable", GetRef(&PaletteControl::selectable),
                                           SetRef(&PaletteControl::selectable))
        .Property<PaletteControl::SelectionState>("currentSelectionState", Get(&PaletteControl::currentSelectionState));

    // These short names are what an asset file gives as its "type", unlike the qualified names
    // used in the type registry.
    engine::AssetDatabase::RegisterType<SelectablePalette>("SelectablePalette");
    engine::AssetDatabase::RegisterType<SpriteList>("SpriteList");
    engine::AssetDatabase::RegisterType<FloatVariable>("FloatVariable");
    engine::AssetDatabase::RegisterType<IntVariable>("IntVariable");
}

}  // namespace

void RegisterPaletteTypes() { ENGINE_REFLECT_ONCE(RegisterAll); }

}  // namespace ZelkorGames
