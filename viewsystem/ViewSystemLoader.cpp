#include "viewsystem/ViewSystemLoader.h"

#include <string>
#include <vector>

#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/UITemplate.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewSystemConfigReader.h"
#include "viewsystem/ViewSystemTypes.h"

namespace ZelkorGames::ViewSystem {

ViewController* ViewSystemLoader::CreateController(engine::World& world, const std::string& assetsDir) {
    RegisterViewSystemTypes();
    auto data = std::make_shared<ViewSystemSaveData>(ViewSystemConfigReader::Load(assetsDir + "/" + ConfigFile));
    // Templates name their sprites; the renderer's procedural ones answer (an unknown name is logged once).
    auto templates = std::make_shared<engine::ui::TemplateLibrary>(world, assetsDir + "/" + TemplateFolder,
                                                                   engine::render::ui::SpriteLibrary::Shared().AssetResolver());
    // Every template is read now, so a bad file stops the start with its name rather than a later page. Their
    // files are parsed ahead on worker threads; each is built here, in this order.
    std::vector<std::string> names;
    auto need = [&](const ViewPageItem& item) {
        if (!item.viewElementObjectName.empty()) names.push_back(item.viewElementObjectName);
    };
    for (auto& s : data->viewStates)
        for (auto& item : s.viewState->viewPageItems) need(item);
    for (auto& p : data->viewPages)
        for (auto& item : p.viewPage->viewPageItems) need(item);
    if (!data->globalSetting.UIRootName.empty()) names.push_back(data->globalSetting.UIRootName);
    templates->Prefetch(names);
    for (const auto& n : names) templates->Get(n);

    std::string name = data->globalSetting.ViewControllerObjectPath.empty() ? "ViewController" : data->globalSetting.ViewControllerObjectPath;
    engine::GameObject* go = world.CreateGameObject(name);
    go->SetActive(false);
    auto* vc = go->AddComponent<ViewController>();
    vc->viewSystemSaveData = std::move(data);
    vc->templates = std::move(templates);
    go->SetActive(true);
    return vc;
}

}  // namespace ZelkorGames::ViewSystem
