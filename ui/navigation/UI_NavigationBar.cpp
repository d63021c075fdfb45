/*
 * Turns taps, swipes and page names into full-page changes and keeps the tab highlight in step
 * with the page shown. A tap goes from the tab's OnClick to GoToPage, which asks the page changer
 * for the page and lets MoveBackground select the tab. currentIndex is the state that joins the
 * parts: MoveBackground writes it, the swipe searches start from it, and Update reads it each
 * frame to slide the centre piece. Page changes made elsewhere come back through FollowPage, which
 * moves the selection without asking for a page. Awake has to bind the references and number the
 * tabs before any of this reaches the screen.
 */
#include "ui/navigation/UI_NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/audio/AudioController.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

// The hints a page shows on a first visit stand over it without taking presses and leave with the page change
// a tab makes: they keep no tab from its page.
bool IsHint(const std::string& overlayKey) { return overlayKey == "vp_Tutorial_Skin"; }

// The overlays over the lobby that hold its tabs (a dialog, an offer), by key; empty when none does.
std::string HoldingOverlays() {
    // With no controller there is nothing to hold the tabs, so the result is empty and taps go
    // through. Two holding overlays A and B give "A, B", which OnClick puts in its log line.
    auto* views = ViewController::Instance.get();
    std::string names;
    if (!views) return names;
    for (const auto& key : views->GetCurrentOverpageNames())
        if (!IsHint(key)) names += (names.empty() ? "" : ", ") + key;
    return names;
}

std::string CurrentFullPage() {
    auto* views = ViewController::Instance.get();
    return views && views->currentViewPage ? views->currentViewPage->name : "";
}

bool PointerDown() { return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0); }

// Changes the height alone; x is read back and kept, so a tab's icon and circle stay where the
// layout put them.
void SetAnchoredY(engine::ui::RectTransform* rect, float y) {
    if (!rect) return;
    engine::Vector2 p = rect->anchoredPosition();
    p.y = y;
    rect->SetAnchoredPosition(p);
}

engine::ui::RectTransform* RectOf(const engine::Ref<engine::ui::Image>& image) {
    return image ? image->rectTransform() : nullptr;
}

}  // namespace

// ---- UI_NavBtn ----

void UI_NavBtn::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"Image", "ImageCircle", "Text", "Button", "vfx"}); }

// Runs from Init and again from Awake, in either order, so it must stay repeatable. A Button that
// the path leaves unset falls back to the one on the tab's own object.
void UI_NavBtn::BindReferences() {
    rectTransform = engine::Ref<engine::ui::RectTransform>(dynamic_cast<engine::ui::RectTransform*>(transform()));
    paths_.Bind(*this, "Image", Image);
    paths_.Bind(*this, "ImageCircle", ImageCircle);
    paths_.Bind(*this, "Text", Text);
    paths_.Bind(*this, "Button", Button);
    paths_.Bind(*this, "vfx", vfx);
    if (!Button) Button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
}

void UI_NavBtn::Awake() {
    ViewElementLifeCycle::Awake();
    BindReferences();
}

void UI_NavBtn::Init(int index) {
    Index = index;
    // The bar wakes before its tabs do: the tab finds its own references here, or its click would bind to nothing.
    BindReferences();
    if (auto* b = Button.get()) clicked_ = b->onClick.Connect([this] { OnClick(); });
    // Has to be read before a selection tween tints the icon; taken later, the selected colour
    // would become the one RefreshView restores.
    if (auto* icon = Image.get()) activeColor = icon->color();
}

void UI_NavBtn::OnClick() {
    if (const std::string holding = HoldingOverlays(); !holding.empty()) {
        engine::Log::Info("[NavigationBar] Tab " + std::to_string(Index) + " waits: over the page stands " + holding);
        return;
    }
    // The result is dropped on purpose of the flow: a tap on the current tab returns false but
    // still shows its page again.
    if (auto* b = bar.get()) b->GoToPage(Index);
}

// Undoes the tint and the faded label of a selected tab, since activeColor carries its alpha too.
// Heights and the circle's scale are left to the tweens.
void UI_NavBtn::RefreshView() {
    if (auto* icon = Image.get()) icon->SetColor(activeColor);
    if (auto* label = Text.get()) label->SetColor(activeColor);
}

void UI_NavBtn::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshView();
}

void UI_NavBtn::PlayVfx() {
    if (auto* p = vfx.get()) p->Play();
}

// ---- UI_NavigationBar ----

UI_NavigationBar::UI_NavigationBar(const UI_NavigationBar& o)
    : engine::Cloneable<UI_NavigationBar, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      IconColorSelected(o.IconColorSelected),
      currentIndex(o.currentIndex),
      NavIconYSelected(o.NavIconYSelected),
      NavIconYNormal(o.NavIconYNormal),
      paths_(o.paths_) {}

// The order is a contract: entry i is the page of NavBtns[i], and index 0 is the one tab GoToPage
// leaves without the lowpass.
std::vector<std::string> UI_NavigationBar::navPageNames() { return {"SongList_Full", "Skin", "Workshop", "Store"}; }

int UI_NavigationBar::GetIndexWithPageName(const std::string& pagename) {
    auto names = navPageNames();
    int index = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == pagename) index = static_cast<int>(i);
    // Logged before the check, so an unknown name shows as "/ -1" here although the caller
    // receives 0.
    engine::Log::Info("GetIndexWithPageName：" + pagename + " / " + std::to_string(index));
    if (index < 0) {
        engine::Log::Error("Page Name Not Found!");
        return 0;
    }
    return index;
}

void UI_NavigationBar::SetBottom(engine::ui::RectTransform* rect, float bottom) {
    if (!rect) return;
    engine::Vector2 min = rect->offsetMin();
    min.y = bottom;
    rect->SetOffsetMin(min);
}

// The pointer may stay null; both places that use it check first, and the bar then navigates
// without touching the sound.
void UI_NavigationBar::VisitInjections(engine::Injector& injector) { injector.Field(audioController); }

// Only stores the paths; Awake resolves them. The copy constructor copies paths_ but none of the
// bound references, so a clone has to bind its own.
void UI_NavigationBar::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"navBgLRect", "navBgRRect", "navBgCenterRect", "NavBtnRoot", "NavBtns"});
    screen_fields::Read(fields, "NavIconYSelected", NavIconYSelected);
    screen_fields::Read(fields, "NavIconYNormal", NavIconYNormal);
    screen_fields::Read(fields, "IconColorSelected", IconColorSelected);
}

// An unknown name does not fail here: it becomes index 0 and leads to the song list.
bool UI_NavigationBar::GoToPage(const std::string& pagename) { return GoToPage(GetIndexWithPageName(pagename)); }

bool UI_NavigationBar::GoToPage(int page) {
    auto names = navPageNames();
    if (page < 0 || page >= static_cast<int>(names.size())) return false;
    return GoToPage(page, names[static_cast<std::size_t>(page)]);
}

// The two arguments must agree: `page` moves the selection, `pageName` picks the page shown, and
// nothing here compares them.
bool UI_NavigationBar::GoToPage(int page, const std::string& pageName) {
    if (page < 0 || page >= static_cast<int>(navPageNames().size())) return false;
    // Tested before the transition check, so the current tab's page is asked for even while a
    // change runs; TransitionUI makes that request wait. The selection, the sound and the hint
    // stay as they are.
    if (page == currentIndex) {
        TransitionUI(pageName);
        return false;
    }
    auto* controller = ViewController::Instance.get();
    // Refuses before anything is altered, so currentIndex keeps naming the tab of the change under
    // way.
    if (controller && controller->IsPageTransition()) {
        engine::Log::Info("[NavigationBar] " + pageName + " waits: a page change is under way");
        return false;
    }
    if (slideHint.tweenBack) slideHint.tweenBack();
    TransitionUI(pageName);
    // Sets currentIndex at once. When FollowPage later hears of this same change, the index
    // already matches and the tweens are not started a second time.
    MoveBackground(page, 0.4f);
    if (audioController) {
        // Tabs 1 to 3 turn the lowpass on and tab 0 turns it off; the preview music stops on a
        // change to any tab.
        audioController->TweenLowpass(page != 0, true);
        audioController->StopPreviewMusic();
    }
    return true;
}

// Start values are read at the moment of joining and end values depend only on `index`, so a
// sequence that replaces a half-played one carries on from where the tabs stand. An icon going
// from y -42 to 2 is at -42 + 44 * 0.5 = -20 when p is 0.5.
void UI_NavigationBar::JoinSelectionTweens(engine::ui::TweenSequence& sequence, int index, float time) {
    for (std::size_t i = 0; i < NavBtns.size(); ++i) {
        UI_NavBtn* btn = NavBtns[i].get();
        if (!btn) continue;
        const bool selected = static_cast<int>(i) == index;
        const float y = selected ? NavIconYSelected : NavIconYNormal;
        if (auto* circle = RectOf(btn->ImageCircle)) {
            engine::Ref<engine::ui::RectTransform> ref(circle);
            const float fromScale = circle->localScale().x, toScale = selected ? 1.f : 0.f;
            const float fromY = circle->anchoredPosition().y;
            sequence.Join(time, [ref, fromScale, toScale, fromY, y](float p) {
                // The Ref is asked again on each step, so a step that finds no object is skipped.
                if (auto* c = ref.get()) {
                    const float s = fromScale + (toScale - fromScale) * p;
                    c->SetLocalScale({s, s, 1.f});
                    SetAnchoredY(c, fromY + (y - fromY) * p);
                }
            });
        }
        if (auto* icon = RectOf(btn->Image)) {
            engine::Ref<engine::ui::RectTransform> ref(icon);
            const float fromY = icon->anchoredPosition().y;
            sequence.Join(time, [ref, fromY, y](float p) { SetAnchoredY(ref.get(), fromY + (y - fromY) * p); });
        }
    }
    // An index without a tab still lowers every tab above; only the tint and the label fade are
    // left out. A bar with no bound tabs ends here too.
    if (index < 0 || static_cast<std::size_t>(index) >= NavBtns.size()) return;
    UI_NavBtn* selected = NavBtns[static_cast<std::size_t>(index)].get();
    if (!selected) return;
    if (auto* icon = selected->Image.get()) {
        engine::Ref<engine::ui::Image> ref(icon);
        const engine::Color from = icon->color(), to = IconColorSelected;
        sequence.Join(time, [ref, from, to](float p) {
            if (auto* i = ref.get()) i->SetColor(engine::Color::Lerp(from, to, p));
        });
    }
    if (auto* label = selected->Text.get()) {
        engine::Ref<engine::ui::Text> ref(label);
        const float from = label->color().a;
        sequence.Join(time, [ref, from](float p) {
            if (auto* t = ref.get()) {
                // The colour is read anew and only its alpha replaced. A label starting at alpha 1
                // stands at 0.75 when p is 0.25 and is gone at 1.
                engine::Color c = t->color();
                c.a = from * (1.f - p);
                t->SetColor(c);
            }
        });
    }
}

// `time` covers the tabs' tweens only. The centre piece is not part of the sequence: it eases in
// Update towards the index set here.
void UI_NavigationBar::MoveBackground(int index, float time) {
    currentIndex = index;
    if (moveSequence) moveSequence->Kill();
    // The show's tweens are for the tab selected before: left running they would dress that tab again.
    if (showSequence_) showSequence_->Kill();
    moveSequence = engine::ui::TweenSequence::Create();
    for (auto& btn : NavBtns)
        if (auto* b = btn.get()) b->RefreshView();
    // RefreshView must come first: it gives the tab left behind its icon colour and label back,
    // which no tween joined here does, and it sets the start colours read here. Killing the old
    // sequences comes earlier still, or they would overwrite that reset.
    JoinSelectionTweens(*moveSequence, index, time);
    moveSequence->Play();
}

void UI_NavigationBar::TransitionUI(const std::string& page) {
    ViewController::FullPageChanger()->SetPage(page).SetWaitPreviousPageFinish(true).Show();
}

// The result is a left edge, as the fills in Update also take it. A tab at x 300 with a centre 120
// wide gives 240, and a preview of 10 makes it 250. Without a tab, x counts as 0.
float UI_NavigationBar::CalculateTargetValue() const {
    float x = 0.f;
    if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < NavBtns.size())
        if (auto* btn = NavBtns[static_cast<std::size_t>(currentIndex)].get())
            if (auto* rect = btn->rectTransform.get()) x = rect->anchoredPosition().x;
    const float centreWidth = navBgCenterRect ? navBgCenterRect->rect().width : 0.f;
    return x - centreWidth * 0.5f + previewAmount;
}

// A successful GoToPage has already sent the hint back, so it is called here only when there is no
// next tab or the change was refused. The bound check also keeps the last tab from asking for its
// own page again.
bool UI_NavigationBar::MoveToNext() {
    if (currentIndex < static_cast<int>(navPageNames().size()) - 1 && GoToPage(FindNextAvaliablePageIndex())) return true;
    if (slideHint.tweenBack) slideHint.tweenBack();
    return false;
}

bool UI_NavigationBar::MoveToPerious() {
    if (currentIndex > 0 && GoToPage(FindPeriousAvaliablePageIndex())) return true;
    if (slideHint.tweenBack) slideHint.tweenBack();
    return false;
}

// Returns currentIndex itself when no later tab is available, which RefreshSlideState reads as
// "nothing there". With all four available, 1 gives 2 and 3 gives 3.
int UI_NavigationBar::FindNextAvaliablePageIndex() const {
    auto available = GetPageAvaliable();
    for (int i = currentIndex + 1; i < static_cast<int>(available.size()); ++i)
        if (i >= 0 && available[static_cast<std::size_t>(i)]) return i;
    return currentIndex;
}

int UI_NavigationBar::FindPeriousAvaliablePageIndex() const {
    auto available = GetPageAvaliable();
    // The min keeps the first lookup inside the list: an index of 9 with four entries starts at 3.
    for (int i = std::min(currentIndex, static_cast<int>(available.size())) - 1; i >= 0; --i)
        if (available[static_cast<std::size_t>(i)]) return i;
    return currentIndex;
}

// A negative `dir` asks about the next tab, a positive one about the previous. Zero matches
// neither and reports false, so the hook also clears an earlier "not available".
void UI_NavigationBar::RefreshSlideState(float dir) {
    const bool notAvailable = (dir < 0.f && FindNextAvaliablePageIndex() == currentIndex) ||
                              (dir > 0.f && FindPeriousAvaliablePageIndex() == currentIndex);
    if (slideHint.setNotAvailable) slideHint.setNotAvailable(notAvailable);
}

bool UI_NavigationBar::CheckIsInAvaliablePage() const {
    const std::string page = CurrentFullPage();
    for (const auto& name : navPageNames())
        if (name == page) return false;
    return true;
}

// Calls MoveBackground and not GoToPage, since the page has already changed and must not be asked
// for again. A page that is no tab matches nothing and leaves the selection on the last tab.
void UI_NavigationBar::FollowPage() {
    const std::string page = CurrentFullPage();
    auto names = navPageNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == page && static_cast<int>(i) != currentIndex) MoveBackground(static_cast<int>(i), 0.4f);
}

void UI_NavigationBar::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "navBgLRect", navBgLRect);
    paths_.Bind(*this, "navBgRRect", navBgRRect);
    paths_.Bind(*this, "navBgCenterRect", navBgCenterRect);
    paths_.Bind(*this, "NavBtnRoot", NavBtnRoot);
    paths_.BindList(*this, "NavBtns", NavBtns);
    for (std::size_t i = 0; i < NavBtns.size(); ++i)
        if (auto* btn = NavBtns[i].get()) {
            // The position in the list becomes the tab's index, so the template has to list the
            // tabs in the order of navPageNames.
            btn->bar = engine::Ref<UI_NavigationBar>(this);
            btn->Init(static_cast<int>(i));
        }
    // Pages changed directly (not through the bar) move the selection too, so a swipe starts from the page shown.
    if (auto* views = ViewController::Instance.get())
        pageChanged_ = views->OnViewPageChange.Connect([this](auto*, const auto&) { FollowPage(); });
}

void UI_NavigationBar::Update() {
    // Read every frame, so a row that changes its width resizes the right fill on the next Update.
    if (auto* root = NavBtnRoot.get())
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(root->transform())) navWidth = rect->rect().width;
    auto* centre = navBgCenterRect.get();
    if (!centre) return;
    navTargetPosition = CalculateTargetValue();
    engine::Vector2 pos = centre->anchoredPosition();
    // While a finger or the mouse button is down the piece sits exactly on its target, so a
    // changing previewAmount is followed without lag.
    if (PointerDown()) {
        pos.x = navTargetPosition;
    } else {
        // The ease covers the same distance per second at any frame rate: one frame of 1/60 s
        // takes 0.15 of the way, one of 1/30 s takes 1 - 0.85 * 0.85 = 0.2775, the same as two
        // short ones. A zero deltaTime gives 0 and no movement.
        const float factor = std::clamp(1.f - std::pow(0.85f, engine::Time::deltaTime() * 60.f), 0.f, 1.f);
        pos.x += (navTargetPosition - pos.x) * factor;
    }
    centre->SetAnchoredPosition(pos);
    const float centreWidth = centre->rect().width;
    // Worked out from the position just set, so the fills do not trail the piece by a frame. Each
    // is 4 wider than its gap: a row of 1000 with a centre 120 wide at 240 gives 244 on the left
    // and 644 on the right.
    leftTargetWidth = pos.x + 4.f;
    rightTargetWidth = navWidth - pos.x - centreWidth + 4.f;
    for (auto [rect, width] : {std::pair{navBgLRect.get(), leftTargetWidth}, std::pair{navBgRRect.get(), rightTargetWidth}})
        if (rect) {
            engine::Vector2 size = rect->sizeDelta();
            size.x = width;
            rect->SetSizeDelta(size);
        }
}

void UI_NavigationBar::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    // Kept in a member so that MoveBackground can stop it when another tab is chosen during the
    // show.
    showSequence_ = engine::ui::TweenSequence::Create();
    JoinSelectionTweens(*showSequence_, currentIndex, 0.4f);
    showSequence_->Play();
}

void UI_NavigationBar::OnChangedPage() {
    ViewElementLifeCycle::OnChangedPage();
    // Goes by the page shown and not by currentIndex: a page outside the tabs turns the lowpass on
    // even while the song list's tab stays selected.
    if (audioController) audioController->TweenLowpass(CurrentFullPage() != "SongList_Full", true);
}

engine::Transform* UI_NavigationBar::GetItemTransformByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= NavBtns.size()) return nullptr;
    auto* btn = NavBtns[static_cast<std::size_t>(index)].get();
    return btn ? btn->transform() : nullptr;
}

// An index without a tab, or a tab without an effect, does nothing.
void UI_NavigationBar::PlayVfxOnIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= NavBtns.size()) return;
    if (auto* btn = NavBtns[static_cast<std::size_t>(index)].get()) btn->PlayVfx();
}
