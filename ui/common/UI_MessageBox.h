#pragma once
// The game's one modal dialog, the overlay page "MessageBox": a title, a text, an optional picture and a row
// or column of buttons the caller describes, and optionally one more button that counts down and presses
// itself. Callers use the static operations; the box shown again while open takes the new buttons only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewElementPools.h"

class ReferenceLinker;
namespace platform {
class Localize;
}

enum class BtnColor { Flat = -1, Orange = 0, Blue = 1, Pink = 2, PinkYellow = 3, PurpleBlue = 4, Green = 5, BlueGreen = 6, BlueFB = 7 };
enum class BtnLayout { Hide = 0, Horizon = 1, Vertical = 2 };

struct BtnWrapper {
    std::string text;
    std::function<void()> OnClick;
    BtnColor color = BtnColor::Orange;
    bool interactable = true;
};

class UI_MessageBox : public engine::Cloneable<UI_MessageBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                      public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr const char* kPage = "MessageBox";
    static inline float autoLeaveTime = 5.f;

    // One box as asked for; kept while it is up.
    struct Request {
        std::string title;
        std::string content;
        std::vector<BtnWrapper> buttons;
        std::string sprite;  // a sprite of the UI's sprite library by name
        std::shared_ptr<const engine::ui::Texture2D> texture;
        BtnLayout layout = BtnLayout::Horizon;
        std::function<void()> onAutoClose;
        bool closeOnAnyButton = true;
        // Run when the box is closed without an answer (the back key).
        std::function<void()> onClosedUnanswered;
    };

    UI_MessageBox() = default;
    UI_MessageBox(const UI_MessageBox& o);
    ~UI_MessageBox() override;

    static void Show(const std::string& title, const std::string& content, std::vector<BtnWrapper> btns,
                     const std::string& sprite = "", std::shared_ptr<const engine::ui::Texture2D> texture = nullptr,
                     BtnLayout layuot = BtnLayout::Horizon, std::function<void()> OnAutoClose = nullptr,
                     bool CloseOnAnyBtnClick = true);
    static void Close();
    // What closing the box now up without pressing any of its buttons does (a box whose answer a flow waits
    // for answers it, so the player is never left without a way on).
    static void SetOnClosedUnanswered(std::function<void()> action);
    // The box now up, or null.
    static const Request* Current();
    // Presses button `index` of the box now up (the count-down button comes last); false when there is no
    // such button or it is not interactable.
    static bool Click(std::size_t index);

    void SetText(const std::string& titleText, const std::string& contentText);

    // Parts of the page.
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RawImage> rawImage;
    engine::Ref<engine::GameObject> imageRoot;
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> btnTemplate;
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> btnFlatTemplate;
    engine::Ref<engine::Transform> btnHroizonContainer;
    engine::Ref<engine::Transform> btnVerticalContainer;
    engine::Ref<platform::Localize> titleText;
    engine::Ref<platform::Localize> contentText;
    // Palette names by BtnColor.
    std::vector<std::string> btnPalette;

    // The buttons on show (their linkers), the count-down's last.
    std::vector<engine::Ref<ReferenceLinker>> btnLinkers;

    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void OnBeforeLeave() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void Init();
    static void CloseAnswered();
    void BuildButtons();
    void ReturnButtons(bool ignoreTransition);
    engine::Routine CountDown(engine::Ref<ReferenceLinker> linker);
    ZelkorGames::ViewSystem::ViewElementRequestedPool* PoolFor(BtnColor color);

    ScreenPaths paths_;
    bool isInit = false;
    std::unique_ptr<ZelkorGames::ViewSystem::ViewElementRequestedPool> pool_;
    std::unique_ptr<ZelkorGames::ViewSystem::ViewElementRequestedPool> flatPool_;
    std::shared_ptr<engine::RoutineHandle> countDown_;
};
