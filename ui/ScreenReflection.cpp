#include "ui/ScreenReflection.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIReflection.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/JuicyText.h"
#include "framework/Utility/PaletteReflection.h"
#include "platform/localization/Localize.h"
#include "ui/common/FontMatCorrector.h"
#include "ui/common/LocalizeStringCombine.h"
#include "game/play/ReferenceLinker.h"
#include "ui/common/UI_ButtonPalette.h"
#include "ui/common/UI_LinkByPath.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/play/UI_ComboText.h"
#include "ui/play/UI_ContinuePage.h"
#include "ui/play/UI_GameplayDisplay.h"
#include "ui/play/UI_SongLoadingPage.h"
#include "viewsystem/ViewSystemTypes.h"

namespace {

using engine::reflect::TypeRegistry;

// A component that templates make by name and configure through its own field reading.
template <class T, class Base = engine::Component>
void Screen(TypeRegistry& r, const char* name) {
    r.Register<T>(name).template Base<Base>().Factory().Configurable();
}

void RegisterAll() {
    engine::ui::RegisterUITypes();
    ZelkorGames::RegisterPaletteTypes();
    ZelkorGames::ViewSystem::RegisterViewSystemTypes();
    auto& r = TypeRegistry::Global();
    Screen<ZelkorGames::JuicyText>(r, "ZelkorGames::JuicyText");
    r.Register<ZelkorGames::GameSystem::ApplicationAutoInjecter>("ZelkorGames::GameSystem::ApplicationAutoInjecter")
        .Base<engine::Component>()
        .Factory();
    Screen<platform::Localize>(r, "platform::Localize");
    Screen<platform::LocalizationParamsManager>(r, "platform::LocalizationParamsManager");
    Screen<AutoFontMatCorrector>(r, "AutoFontMatCorrector");
    Screen<LocalizeStringCombine>(r, "LocalizeStringCombine");
    Screen<UI_ButtonPalette>(r, "UI_ButtonPalette");
    r.Register<ReferenceLinker>("ReferenceLinker").Base<engine::Component>().Factory();
    Screen<UI_LinkByPath>(r, "UI_LinkByPath");
    Screen<UI_MessageBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(r, "UI_MessageBox");
    Screen<UI_MessageBubble>(r, "UI_MessageBubble");
    Screen<UI_Marquee>(r, "UI_Marquee");

    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<UI_ComboText>(r, "UI_ComboText");
    Screen<UI_GameplayScore>(r, "UI_GameplayScore");
    Screen<UI_GameplaySongInfo, ViewElementLifeCycle>(r, "UI_GameplaySongInfo");
    Screen<UI_Heart>(r, "UI_Heart");
    Screen<UI_SodaFever, ViewElementLifeCycle>(r, "UI_SodaFever");
    Screen<UI_SongLoadingPage>(r, "UI_SongLoadingPage");
    Screen<UI_ContinuePage, ViewElementLifeCycle>(r, "UI_ContinuePage");
    Screen<UI_ContinuePage_Tut, ViewElementLifeCycle>(r, "UI_ContinuePage_Tut");
}

}  // namespace

void RegisterScreenReflection() { ENGINE_REFLECT_ONCE(RegisterAll); }
