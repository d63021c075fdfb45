/*
 * Makes the game's services, data assets and scene components known by name, so that they can be
 * created from data. It runs the screen registration first, adds the fixed item pictures, then
 * fills the asset database and the component factory. The play's hooks look up several of these
 * types, such as UIManager and PlayerSkinData, at run time.
 */
#include "ui/ServiceTypes.h"

#include "engine/core/DataAsset.h"
#include "engine/core/Scene.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "framework/Utility/ItemArt.h"
#include "game/songs/StoreSystem.h"
#include "meta/ads/AppOpenAdManagerBehaviour.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/services/GifManager.h"
#include "meta/settings/SettingController.h"
#include "meta/tutorial/TutorialManager.h"
#include "ui/ScreenReflection.h"
#include "ui/UIManager.h"
#include "ui/common/UI_Notify.h"
#include "ui/navigation/UI_InitLoading.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_ContinuePage.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/songs/UI_AISongBar.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/play/UI_ComboText.h"
#include "ui/play/UI_SongLoadingPage.h"
#include "ui/skins/PlayerSkinView.h"
#include "ui/skins/UI_SkinList.h"

void RegisterServiceAndScreenTypes() {
    // Fills the type registry, which is separate from the two tables filled below.
    RegisterScreenReflection();
    // Before any template names them.
    ItemArt::AddFixedPictures(engine::render::ui::SpriteLibrary::Shared());
    using engine::AssetDatabase;
    using engine::ComponentFactory;
    // Data assets, held by the asset database and not attached to a game object as components are.
    AssetDatabase::RegisterType<CurrencySystem>("CurrencySystem");
    AssetDatabase::RegisterType<PlayerSystem>("PlayerSystem");
    AssetDatabase::RegisterType<PlayerSkinData>("PlayerSkinData");
    AssetDatabase::RegisterType<MinerSystem>("MinerSystem");
    AssetDatabase::RegisterType<LuckyDrawSystem>("LuckyDrawSystem");
    AssetDatabase::RegisterType<StoreSystem>("StoreSystem");

    // Components for the factory. Some, such as UI_TopBar and UI_MessageBox, are also in the type
    // registry: an entry in one table does not add one to the other, so a type needed in both is
    // listed twice.
    ComponentFactory::Register<SettingController>("SettingController");
    ComponentFactory::Register<TutorialManager>("TutorialManager");
    ComponentFactory::Register<GifManager>("GifManager");
    ComponentFactory::Register<CloudSaveAndAuthManager>("CloudSaveAndAuthManager");
    ComponentFactory::Register<AppOpenAdManagerBehaviour>("AppOpenAdManagerBehaviour");
    // The type registry entry for UIManager has no factory, so this line is what lets it be
    // created by name.
    ComponentFactory::Register<UIManager>("UIManager");
    ComponentFactory::Register<UI_ComboText>("UI_ComboText");
    ComponentFactory::Register<UI_SongLoadingPage>("UI_SongLoadingPage");
    ComponentFactory::Register<UI_Notify>("UI_Notify");
    ComponentFactory::Register<UI_InitLoading>("UI_InitLoading");
    ComponentFactory::Register<UI_SkinList>("UI_SkinList");
    ComponentFactory::Register<PlayerSkinView>("PlayerSkinView");
    ComponentFactory::Register<UI_NavigationBar>("UI_NavigationBar");
    ComponentFactory::Register<UI_AISongBar>("UI_AISongBar");
    ComponentFactory::Register<UI_MessageBox>("UI_MessageBox");
    ComponentFactory::Register<UI_TopBar>("UI_TopBar");
    ComponentFactory::Register<UI_ResultInfo>("UI_ResultInfo");
    ComponentFactory::Register<UI_ContinuePage>("UI_ContinuePage");
}
