/*
 * Fills the global type registry with the components that UI templates name, together with their
 * base types, the fields that can be set and the UI manager's click handlers. The lower layers
 * register first, then the types listed here, then each family of screens adds its own to the same
 * registry. Most entries go through the Screen helper, which makes a type creatable by name and
 * lets it read its own configuration; those written out by hand need something different. The
 * single public function guards the whole list so that it runs once.
 */
#include "ui/ScreenReflection.h"

#include "ui/ScreenFamilies.h"
#include "ui/UI_TransitionSweep.h"
#include "ui/common/UI_ParticleBurst.h"
#include "ui/navigation/UI_WipeCover.h"

#include "engine/core/DataAsset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIReflection.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/JuicyText.h"
#include "framework/Utility/PaletteReflection.h"
#include "platform/localization/Localize.h"
#include "ui/common/FontMatCorrector.h"
#include "ui/common/LocalizeStringCombine.h"
#include "game/play/PlayWidgets.h"
#include "game/play/ReferenceLinker.h"
#include "ui/common/UI_ButtonPalette.h"
#include "ui/common/UI_LinkByPath.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UI_MessageBubble.h"
#include "framework/Utility/TraceBehaviour.h"
#include "ui/UIManager.h"
#include "ui/common/UI_SkewedImage.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_AdLimitDouble.h"
#include "ui/play/UI_ComboText.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/rewards/UI_GetReward.h"
#include "ui/play/UI_ContinuePage.h"
#include "ui/play/UI_GameplayDisplay.h"
#include "ui/play/UI_SongLoadingPage.h"
#include "viewsystem/ViewSystemTypes.h"

namespace {

using engine::reflect::TypeRegistry;

// The UI manager's handlers, which buttons of the page configuration name.
void RegisterUIManagerHandlers(TypeRegistry& r) {
    using Handler = void (UIManager::*)(engine::Component*);
    // The strings are what the page configuration refers to, so renaming a method in C++ must
    // leave its string alone or the buttons that use it lose their handler. A new handler needs an
    // entry here before a button can name it.
    const std::pair<const char*, Handler> handlers[] = {
        {"OnSkinClick", &UIManager::OnSkinClick},
        {"OnSettingClick", &UIManager::OnSettingClick},
        {"OnSettingBackClick", &UIManager::OnSettingBackClick},
        {"OnPackListBackClick", &UIManager::OnPackListBackClick},
        {"OnTutorialNoteHitBackClick", &UIManager::OnTutorialNoteHitBackClick},
        {"OnTutorialNotePathBackClick", &UIManager::OnTutorialNotePathBackClick},
        {"OnTutorialNoteTapBackClick", &UIManager::OnTutorialNoteTapBackClick},
        {"OnWorkshopClick", &UIManager::OnWorkshopClick},
        {"OnBackClick", &UIManager::OnBackClick},
        {"OnCreditBackClick", &UIManager::OnCreditBackClick},
        {"OnShareClick", &UIManager::OnShareClick},
        {"OnShareBackClick", &UIManager::OnShareBackClick},
        {"OnLoadingCancelClick", &UIManager::OnLoadingCancelClick},
        {"OnSongPackListOverlayCloseClick", &UIManager::OnSongPackListOverlayCloseClick},
        {"OnSelectMusicSourceOverlayBackClick", &UIManager::OnSelectMusicSourceOverlayBackClick},
        {"OnLuckyDrawInfoCloseClick", &UIManager::OnLuckyDrawInfoCloseClick},
        {"OnGachaSkinClick", &UIManager::OnGachaSkinClick},
        {"OnGameQuitClick", &UIManager::OnGameQuitClick},
        {"OnPauseGameClick", &UIManager::OnPauseGameClick},
        {"OnResumePauseGameClick", &UIManager::OnResumePauseGameClick},
        {"OnGetRewardBtnClick", &UIManager::OnGetRewardBtnClick},
        {"OnGameResultClick", &UIManager::OnGameResultClick},
        {"OnLeaderBoard", &UIManager::OnLeaderBoard},
    };
    // Registered without a factory, unlike the components below: this entry only exposes the
    // manager's methods by name.
    auto type = r.Register<UIManager>("UIManager").Base<engine::Component>();
    // The member pointer is copied into each lambda. The array is local and the lambdas are called
    // long after this function has returned, so a reference to it would dangle.
    for (const auto& [name, handler] : handlers)
        type.Method(name, {engine::reflect::ValueKind::Object}, [h = handler](UIManager& ui, const std::vector<engine::reflect::Value>& a) {
            // A call without arguments passes a null component to the handler. Otherwise the first
            // argument must hold an object reference, as the declared kind says.
            engine::Component* clicked = a.empty() ? nullptr : engine::reflect::ObjectAs<engine::Component>(std::get<engine::reflect::ObjectRef>(a[0]));
            (ui.*h)(clicked);
        });
}

// The engine's UI, palette and view-system types go in first, because entries further down build
// on those layers, naming types such as engine::ui::Image as their base.
void RegisterAll() {
    engine::ui::RegisterUITypes();
    ZelkorGames::RegisterPaletteTypes();
    ZelkorGames::ViewSystem::RegisterViewSystemTypes();
    auto& r = TypeRegistry::Global();
    // The registered name includes the namespace, so a template has to write it in full.
    Screen<ZelkorGames::JuicyText>(r, "ZelkorGames::JuicyText");
    // Written out by hand because it is made by name but not marked Configurable, which the Screen
    // helper would do. ReferenceLinker below is registered the same way.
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
    // The second template argument replaces engine::Component as the registered base. It should
    // follow the class's real base, so that the registry knows the component as a view element
    // too.
    Screen<UI_MessageBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(r, "UI_MessageBox");
    Screen<UI_MessageBubble>(r, "UI_MessageBubble");
    Screen<UI_Marquee>(r, "UI_Marquee");

    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<ZelkorGames::TraceBehaviour>(r, "ZelkorGames::TraceBehaviour");
    Screen<UI_SkewedImage, engine::ui::Image>(r, "UI_SkewedImage");
    // Its base is RawImage, not Image as for UI_SkewedImage above, and it is not marked
    // Configurable.
    r.Register<UI_SkewedRawImage>("UI_SkewedRawImage").Base<engine::ui::RawImage>().Factory();
    Screen<UI_BtnVisualControl>(r, "UI_BtnVisualControl");
    Screen<UI_BtnVisualControl_StateBehaviour>(r, "UI_BtnVisualControl_StateBehaviour");
    // The palette is a data asset and not a component, so it goes to the asset database instead of
    // the type registry.
    engine::AssetDatabase::RegisterType<UI_BtnVisualControlPalette>("UI_BtnVisualControlPalette");
    Screen<UI_NavigationBar>(r, "UI_NavigationBar");
    Screen<UI_CurrencyBar, ViewElementLifeCycle>(r, "UI_CurrencyBar");
    Screen<UI_TopBar, ViewElementLifeCycle>(r, "UI_TopBar");
    Screen<UI_UserLevelUp, ViewElementLifeCycle>(r, "UI_UserLevelUp");
    Screen<UI_GetReward, ViewElementLifeCycle>(r, "UI_GetReward");
    Screen<UI_ResultInfo, ViewElementLifeCycle>(r, "UI_ResultInfo");
    Screen<UI_AdLimitDoubleBtn, ViewElementLifeCycle>(r, "UI_AdLimitDoubleBtn");
    Screen<UI_DialogTimeSoda, ViewElementLifeCycle>(r, "UI_DialogTimeSoda");
    // Kept in its own function because the manager needs a method table as well as a type entry.
    RegisterUIManagerHandlers(r);
    Screen<UI_ComboText>(r, "UI_ComboText");
    Screen<UI_GameplayScore>(r, "UI_GameplayScore");
    Screen<UI_GameplaySongInfo, ViewElementLifeCycle>(r, "UI_GameplaySongInfo");
    Screen<UI_Heart>(r, "UI_Heart");
    Screen<UI_SodaFever, ViewElementLifeCycle>(r, "UI_SodaFever");
    // Registered with the plain component base, unlike the continue pages below, which are view
    // elements.
    Screen<UI_SongLoadingPage>(r, "UI_SongLoadingPage");
    Screen<UI_ContinuePage, ViewElementLifeCycle>(r, "UI_ContinuePage");
    Screen<UI_ContinuePage_Tut, ViewElementLifeCycle>(r, "UI_ContinuePage_Tut");

    // Each family adds to the registry passed in. A new family has to be called here as well as
    // declared: leaving the call out still compiles, but its types would be unknown by name.
    RegisterCommonWidgetScreens(r);
    RegisterNavigationScreens(r);
    RegisterSongListScreens(r);
    RegisterCoverFlowScreens(r);
    RegisterEconomyScreens(r);
    RegisterAccountScreens(r);
    RegisterSettingsScreens(r);
    RegisterPlayWidgets(r);
    // Binds its fields one by one instead of being Configurable. Each string is the name a
    // template uses and each pointer the member it sets, so the two must be kept in step.
    r.Register<UI_ParticleBurst>("UI_ParticleBurst")
        .Base<engine::ui::Image>()
        .Factory()
        .Field("count", &UI_ParticleBurst::count)
        .Field("speedRange", &UI_ParticleBurst::speedRange)
        .Field("sizeRange", &UI_ParticleBurst::sizeRange)
        .Field("lifeRange", &UI_ParticleBurst::lifeRange);
    r.Register<UI_TransitionSweep>("UI_TransitionSweep").Base<engine::Component>().Factory();
    // Registered as a mesh effect, with wipe as the one field bound here.
    r.Register<UI_WipeCover>("UI_WipeCover").Base<engine::ui::BaseMeshEffect>().Factory().Field("wipe", &UI_WipeCover::wipe);
}

}  // namespace

// May be reached from more than one place, such as RegisterServiceAndScreenTypes; the macro keeps
// RegisterAll from running again and registering everything twice.
void RegisterScreenReflection() { ENGINE_REFLECT_ONCE(RegisterAll); }
