/*
 * Shows one message box at a time, from a request kept in a static slot and not in the box itself.
 * Show fills the slot, sets texts and pictures and brings up the overlay page; the page's start
 * then builds the buttons from the slot. A button, the countdown or Click runs the action and
 * closes the box if the same request is still in the slot. Without a page the request stays in the
 * slot, and Click answers from it alone.
 */
#include "ui/common/UI_MessageBox.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/Palette.h"
#include "game/play/ReferenceLinker.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/common/LocalizeExtensions.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementPools.h"

namespace {

using ZelkorGames::ViewSystem::ViewElement;
using ZelkorGames::ViewSystem::ViewElementRequestedPool;

// Null means that no box is waiting for an answer. The address of the request also serves as its
// identity: handlers compare it to learn whether another box has taken its place.
std::unique_ptr<UI_MessageBox::Request>& Shown() {
    static std::unique_ptr<UI_MessageBox::Request> shown;
    return shown;
}

// The box's current request, with the live box when the page exists.
engine::Ref<UI_MessageBox>& LiveBox() {
    static engine::Ref<UI_MessageBox> box;
    return box;
}

}  // namespace

// Only the template data is copied. Bound parts, pools and the countdown are left out, because a
// copy binds its own parts in Awake and makes its own pools in Init.
UI_MessageBox::UI_MessageBox(const UI_MessageBox& o)
    : engine::Cloneable<UI_MessageBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), btnPalette(o.btnPalette), paths_(o.paths_) {}

// Defined here, where the type of the pools held by the box is complete.
UI_MessageBox::~UI_MessageBox() = default;

void UI_MessageBox::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"image", "rawImage", "imageRoot", "btnTemplate", "btnFlatTemplate", "btnHroizonContainer",
                         "btnVerticalContainer", "titleText", "contentText"});
    screen_fields::Read(fields, "btnPalette", btnPalette);
}

void UI_MessageBox::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "image", image);
    paths_.Bind(*this, "rawImage", rawImage);
    paths_.Bind(*this, "imageRoot", imageRoot);
    paths_.Bind(*this, "btnTemplate", btnTemplate);
    paths_.Bind(*this, "btnFlatTemplate", btnFlatTemplate);
    paths_.Bind(*this, "btnHroizonContainer", btnHroizonContainer);
    paths_.Bind(*this, "btnVerticalContainer", btnVerticalContainer);
    paths_.Bind(*this, "titleText", titleText);
    paths_.Bind(*this, "contentText", contentText);
}

void UI_MessageBox::OnDestroy() {
    // Only the box that is registered as live clears the reference; another copy going away must
    // leave it alone.
    if (LiveBox().raw() == this) LiveBox().reset();
    ViewElementLifeCycle::OnDestroy();
}

// Needs the button templates that Awake binds, so it runs on first use, from Show or BuildButtons,
// and not in the constructor.
void UI_MessageBox::Init() {
    // A returned button forgets every listener of the show it served.
    auto forget = [](ViewElement* ve) {
        if (!ve) return;
        // Click handlers are connected without keeping a handle, so this is where they are
        // dropped. Otherwise a reused button would run the action of an earlier box as well as its
        // new one.
        if (auto* linker = ve->GetComponent<ReferenceLinker>())
            if (auto* b = linker->Get<engine::ui::Button>("Button")) b->onClick.DisconnectAll();
    };
    pool_ = std::make_unique<ViewElementRequestedPool>(btnTemplate.get(), forget);
    flatPool_ = std::make_unique<ViewElementRequestedPool>(btnFlatTemplate.get(), forget);
    isInit = true;
}

// The pointer is null when no box is up, and holds only until the next Show or close, which
// destroys the request.
const UI_MessageBox::Request* UI_MessageBox::Current() { return Shown().get(); }

void UI_MessageBox::Show(const std::string& title, const std::string& content, std::vector<BtnWrapper> btns,
                         const std::string& sprite, std::shared_ptr<const engine::ui::Texture2D> texture, BtnLayout layuot,
                         std::function<void()> OnAutoClose, bool CloseOnAnyBtnClick) {
    engine::Log::Info("[MessageBox] " + title + " / " + content);
    // Stored before any page is shown, because the page's start reads the slot to build the
    // buttons. A request still in the slot is destroyed here without its onClosedUnanswered being
    // called.
    Shown() = std::make_unique<Request>(
        Request{title, content, std::move(btns), sprite, std::move(texture), layuot, std::move(OnAutoClose), CloseOnAnyBtnClick, nullptr});
    UI_MessageBox* box = UiScreens::Find<UI_MessageBox>();
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    // The box is made with its page's first show: a box asked for before that shows it first.
    if (!box && views) {
        views->ShowOverlayViewPage(kPage, true);
        box = UiScreens::Find<UI_MessageBox>();
    }
    LiveBox() = engine::Ref<UI_MessageBox>(box);
    // The request stays stored, so Click can still answer it.
    if (!box) return;
    if (!box->isInit) box->Init();
    const Request& r = *Shown();
    box->SetText(r.title, r.content);
    const engine::ui::Sprite* picture =
        r.sprite.empty() ? nullptr : engine::render::ui::SpriteLibrary::Shared().Find(r.sprite);
    // An empty name means a box without a picture and is no cause for a warning; a name that is
    // not found hides the image in the same way but is logged.
    if (!r.sprite.empty() && !picture) engine::Log::Warning("[MessageBox] no picture named " + r.sprite);
    if (auto* i = box->image.get()) {
        i->gameObject()->SetActive(picture != nullptr);
        i->SetSprite(picture);
    }
    if (auto* raw = box->rawImage.get()) {
        raw->gameObject()->SetActive(r.texture != nullptr);
        raw->SetTexture(r.texture);
    }
    if (auto* root = box->imageRoot.get()) root->SetActive(picture || r.texture);
    if (views) views->ShowOverlayViewPage(kPage, true);
}

// Belongs to the current request only. Show starts each request without this action, so it has to
// be set after Show; with no box up it is ignored.
void UI_MessageBox::SetOnClosedUnanswered(std::function<void()> action) {
    if (auto& shown = Shown()) shown->onClosedUnanswered = std::move(action);
}

void UI_MessageBox::Close() {
    // The request is moved out first, which keeps its action alive while the slot is emptied. The
    // action runs last, so a box that it puts up is not closed by this call.
    auto closing = std::move(Shown());
    CloseAnswered();
    if (closing && closing->onClosedUnanswered) closing->onClosedUnanswered();
}

// Closes without calling onClosedUnanswered. The slot is emptied even when there is no live page
// to leave.
void UI_MessageBox::CloseAnswered() {
    // Answered: no button of this box does anything more while it leaves. A press while the box still fades
    // in leaves once it has shown (a leave asked for then would be dropped and the box stay up, dead).
    Shown().reset();
    if (auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get(); views && LiveBox() && views->IsOverPageLive(kPage, false))
        views->LeaveOverlayViewPage(kPage, 0.4f, {}, false, false, true);
}

// Presses a button by its place and returns whether it was pressed. With two buttons and an
// onAutoClose, 0 and 1 are the buttons and 2 is the one that closes by itself. An index past the
// end or a button that is not interactable gives false.
bool UI_MessageBox::Click(std::size_t index) {
    auto& shown = Shown();
    if (!shown) return false;
    // The list is empty before the buttons are built and after they are returned; the request then
    // answers directly.
    if (UI_MessageBox* box = LiveBox().get(); box && !box->btnLinkers.empty()) {
        if (index >= box->btnLinkers.size()) return false;
        ReferenceLinker* linker = box->btnLinkers[index].get();
        auto* b = linker ? linker->Get<engine::ui::Button>("Button") : nullptr;
        if (!b || !b->IsInteractable()) return false;
        b->Press();
        return true;
    }
    // No page to show the box on: the buttons answer as the page's would.
    const bool autoButton = index == shown->buttons.size() && shown->onAutoClose;
    if (!autoButton && (index >= shown->buttons.size() || !shown->buttons[index].interactable)) return false;
    // A copy, since the action may call Show or Close, which destroys the request that owns the
    // original. For the same reason the close flag is read beforehand.
    auto action = autoButton ? shown->onAutoClose : shown->buttons[index].OnClick;
    const bool close = shown->closeOnAnyButton;
    // Kept only for comparing addresses and not read through after the action, when the request
    // may be gone.
    const Request* answered = shown.get();
    if (action) action();
    // An action that put up another box leaves that one open.
    if (close && Shown().get() == answered) CloseAnswered();
    return true;
}

void UI_MessageBox::SetText(const std::string& title, const std::string& content) {
    if (auto* t = titleText.get()) {
        // Hides the title's parent and not just the label, so whatever else sits under that holder
        // goes with an empty title.
        if (auto* holder = t->transform()->parent()) holder->gameObject()->SetActive(!title.empty());
        LocalizeExtensions::SetText(t, title);
    }
    if (auto* c = contentText.get()) LocalizeExtensions::SetText(c, content);
}

// Flat buttons come from a template of their own; all other colours share one pool and differ by
// palette.
ViewElementRequestedPool* UI_MessageBox::PoolFor(BtnColor color) { return color == BtnColor::Flat ? flatPool_.get() : pool_.get(); }

void UI_MessageBox::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    BuildButtons();
}

void UI_MessageBox::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    // False lets the buttons play their own leaving transition; a rebuild passes true, since the
    // old ones must make room at once.
    ReturnButtons(false);
    // Stopped here so that the countdown can't press a button of a box that is already leaving.
    StopRoutine(countDown_);
    countDown_ = nullptr;
}

// Safe to call before Init, when there are no pools yet. Clearing the list also restarts the
// numbering of the buttons at 0.
void UI_MessageBox::ReturnButtons(bool ignoreTransition) {
    if (pool_) pool_->RecoveryAll(ignoreTransition);
    if (flatPool_) flatPool_->RecoveryAll(ignoreTransition);
    btnLinkers.clear();
}

void UI_MessageBox::BuildButtons() {
    // When Show has to create the box, the page may start before Show reaches its own Init call.
    if (!isInit) Init();
    // A show while the box is up replaces the buttons of the earlier one.
    ReturnButtons(true);
    StopRoutine(countDown_);
    countDown_ = nullptr;
    const Request* r = Shown().get();
    if (!r) return;
    const bool horizon = r->layout == BtnLayout::Horizon;
    if (auto* h = btnHroizonContainer.get()) h->gameObject()->SetActive(horizon);
    engine::Transform* container = horizon ? btnHroizonContainer.get() : btnVerticalContainer.get();
    if (!container) return;
    const bool closeOnAny = r->closeOnAnyButton;
    // Takes a button from the pool, fills it and appends it to the list. It returns null, adding
    // nothing, when there is no pool or the button has no linker.
    auto add = [&](BtnColor color, const std::string& label, bool interactable, std::function<void()> onClick,
                   bool paint) -> ReferenceLinker* {
        ViewElementRequestedPool* pool = PoolFor(color);
        ViewElement* ve = pool ? pool->Request(container) : nullptr;
        auto* linker = ve ? ve->GetComponent<ReferenceLinker>() : nullptr;
        if (!linker) return nullptr;
        // Named by its place in the row, so that the log of button places tells the buttons apart.
        ve->gameObject()->SetName("Button" + std::to_string(btnLinkers.size()));
        if (paint)
            if (auto* control = ve->GetComponent<ZelkorGames::PaletteControl>()) {
                const int index = static_cast<int>(color);
                // The colour's numeric value is the index into the palette names, and one out of
                // range falls back to the first: with 3 names, value 2 takes the third and value 5
                // takes name 0.
                const std::size_t at = index >= 0 && static_cast<std::size_t>(index) < btnPalette.size() ? static_cast<std::size_t>(index) : 0;
                if (!btnPalette.empty()) control->SetPalette(UiAssets::Palette(btnPalette[at]));
            }
        LocalizeExtensions::SetText(linker->Get<platform::Localize>("Text"), label);
        if (auto* b = linker->Get<engine::ui::Button>("Button")) {
            b->SetInteractable(interactable);
            const Request* request = r;
            // The handler holds its own copies of the action and the close flag, because the
            // action may destroy the request. `request` is only compared, not read through.
            b->onClick
                .Connect([onClick = std::move(onClick), closeOnAny, request] {
                    if (onClick) onClick();
                    // An action that put up another box leaves that one open.
                    if (closeOnAny && Shown().get() == request) CloseAnswered();
                })
                .Release();
        }
        btnLinkers.emplace_back(linker);
        return linker;
    };
    for (const BtnWrapper& w : r->buttons) add(w.color, w.text, w.interactable, w.OnClick, w.color != BtnColor::Flat);
    // Added after the others, so its place equals the number of ordinary buttons, which is the
    // index Click expects. Its label starts empty because the countdown writes it.
    if (r->onAutoClose) {
        if (ReferenceLinker* linker = add(BtnColor::Orange, "", true, r->onAutoClose, false))
            countDown_ = StartRoutine(CountDown(engine::Ref<ReferenceLinker>(linker)));
    }
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(container)) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Counts down on the button's label, then presses that button, so closing by time takes the same
// path as a click. The linker is held by reference and checked at each use, since the button may
// go away between frames.
engine::Routine UI_MessageBox::CountDown(engine::Ref<ReferenceLinker> linker) {
    auto label = [&](const std::string& time) {
        std::string text = platform::Localization::GetTranslation("AutoClose");
        const std::string placeholder = "{[time]}";
        // The search goes on behind the inserted time, so the inserted text is not scanned again
        // and every placeholder is replaced.
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + time.size()))
            text.replace(at, placeholder.size(), time);
        if (ReferenceLinker* l = linker.get()) LocalizeExtensions::SetText(l->Get<platform::Localize>("Text"), text);
    };
    float t = autoLeaveTime;
    while (true) {
        // Time is taken off before the first label, so a leave time of 0 or less goes straight to
        // "0".
        t -= ZelkorGames::GlobalTimer::deltaTime();
        if (t <= 0.f) break;
        // Rounds down and adds one: 4.9 shows 5, exactly 4.0 still shows 5, 3.9 shows 4 and 0.2
        // shows 1. "0" is thus left for the end.
        label(std::to_string(static_cast<int>(std::floor(t)) + 1));
        co_await engine::NextFrame{};
    }
    // The first frame at 0; the button is pressed two frames later.
    label("0");
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // Cleared before the press, because the press may close the box, and OnBeforeLeave would then
    // stop this routine while it is still running.
    countDown_ = nullptr;
    if (ReferenceLinker* l = linker.get())
        if (auto* b = l->Get<engine::ui::Button>("Button")) b->Press();
}
