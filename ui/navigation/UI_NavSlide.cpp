/*
 * Turns a horizontal swipe into a change of navigation page and shows a hint while the finger
 * moves. Update follows the first touch, locks the drag to an axis once it is long enough, and on
 * release asks the navigation bar for the previous or next page or tweens the hint back.
 * LateUpdate hands the ratio to the hint. Detecters mark areas where a swipe may not start. While
 * a drag is locked to X, UI input is off; ResetDrag switches it on again.
 */
#include "ui/navigation/UI_NavSlide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "framework/Utility/Ease.h"
#include "ui/common/UiAssets.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::EaseStyle;
using ZelkorGames::ViewSystem::ViewController;

namespace {

// The engine's "approximately equal": within a millionth of the larger magnitude, or a few float steps of 0.
bool Approximately(float a, float b) {
    const float eps = std::numeric_limits<float>::epsilon() * 8.f;
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), eps);
}

float SignOf(float v) { return v >= 0.f ? 1.f : -1.f; }

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float OutCirc(float t) { return ZelkorGames::EaseUtility::EasedLerp(0.f, 1.f, t, EaseStyle::CircleEaseOut); }

// The oldest touch (the mouse shows as one), if any.
bool FirstTouch(engine::Touch& out) {
    if (engine::Input::touchCount() <= 0) return false;
    out = engine::Input::GetTouch(0);
    return true;
}

// A finger is on the screen (not lifting in this frame).
bool FingerDown(engine::Touch& out) {
    return FirstTouch(out) && out.phase != engine::TouchPhase::Ended && out.phase != engine::TouchPhase::Canceled;
}

void SetScaleX(engine::ui::Image* image, float x) {
    if (!image) return;
    engine::Vector3 s = image->transform()->localScale();
    s.x = x;
    image->transform()->SetLocalScale(s);
}

}  // namespace

// ---- UI_NavSlide ----

UI_NavSlide::UI_NavSlide(const UI_NavSlide& o)
    : engine::Cloneable<UI_NavSlide>(o),
      isNavItemSlideActive(o.isNavItemSlideActive),
      allowDrag(o.allowDrag),
      _startTransitionGap(o._startTransitionGap),
      _transitionGap(o._transitionGap),
      lockAngle(o.lockAngle),
      bar(o.bar) {}

void UI_NavSlide::Configure(const nlohmann::json& fields) {
    screen_fields::Read(fields, "isNavItemSlideActive", isNavItemSlideActive);
    screen_fields::Read(fields, "allowDrag", allowDrag);
    screen_fields::Read(fields, "_startTransitionGap", _startTransitionGap);
    screen_fields::Read(fields, "_transitionGap", _transitionGap);
    screen_fields::Read(fields, "lockAngle", lockAngle);
}

void UI_NavSlide::Awake() { Instance = engine::Ref<UI_NavSlide>(this); }

// A handler switched off in mid-swipe gets no further Update, so the input it turned off must come
// back here.
void UI_NavSlide::OnDisable() { ResetDrag(); }

void UI_NavSlide::OnDestroy() {
    ResetDrag();
    if (Instance.get() == this) Instance.reset();
}

UI_NavigationBar* UI_NavSlide::Bar() const {
    if (UI_NavigationBar* b = bar.get()) return b;
    auto* views = ViewController::Instance.get();
    if (!views) return nullptr;
    // Looked up quietly: the bar is missing on pages without one.
    auto it = views->InjectionDictionary.find(std::type_index(typeid(UI_NavigationBar)));
    return it == views->InjectionDictionary.end() ? nullptr : dynamic_cast<UI_NavigationBar*>(it->second.get());
}

bool UI_NavSlide::BarActive() const {
    UI_NavigationBar* b = Bar();
    return b && b->gameObject() && b->gameObject()->activeInHierarchy();
}

// Adding the same detecter twice changes nothing.
void UI_NavSlide::RegisterDetecter(UI_NavSlideDetecter* d) {
    if (!d) return;
    for (auto& r : detecters)
        if (r.get() == d) return;
    detecters.emplace_back(d);
}

void UI_NavSlide::UnRegisterDetecter(UI_NavSlideDetecter* d) {
    std::erase_if(detecters, [d](const engine::Ref<UI_NavSlideDetecter>& r) { return r.raw() == d; });
}

// The gap is a share of 0.5625 times the screen height, not of the real width: at a height of 960
// the base is 540, so a share of 0.1 gives 54 pixels.
float UI_NavSlide::startTransitionGap() const {
    return _startTransitionGap * 0.5625f * static_cast<float>(engine::ui::Screen::height());
}

float UI_NavSlide::transitionGap() const {
    return _transitionGap * 0.5625f * static_cast<float>(engine::ui::Screen::height());
}

// Gives the horizontal travel once the drag is locked to X, else 0. It is not a plain getter: the
// first call that finds the drag longer than startTransitionGap() picks the axis, and the choice
// stays until lockType is reset.
float UI_NavSlide::clampedDelta() {
    if (lockType == LockType::None && delta.Magnitude() > startTransitionGap()) {
        // |x| / length is the cosine of the drag's angle to the horizontal, and lockAngle is in
        // radians. With lockAngle at pi/4 the limit is about 0.707: a drag of (30, 40) gives 0.6
        // and locks to Y, one of (40, 30) gives 0.8 and locks to X.
        if (std::fabs(delta.x) / delta.Magnitude() < std::cos(lockAngle)) {
            lockType = LockType::Y;
            return 0.f;
        }
        lockType = LockType::X;
        return delta.x;
    }
    return lockType == LockType::X ? delta.x : 0.f;
}

// Maps the travel between the two gaps to -1..1, signed by direction. With gaps of 50 and 250, a
// travel of -150 gives -(100 / 200) = -0.5. Equal gaps return 0, as they would divide by zero.
float UI_NavSlide::Ratio() {
    const float start = startTransitionGap(), change = transitionGap();
    if (start == change) return 0.f;
    const float d = clampedDelta();
    const float r = SignOf(d) * Clamp01((std::fabs(d) - start) / (change - start));
    return std::clamp(r, -1.f, 1.f);
}

bool UI_NavSlide::CheckPageBeforeNavProccess() const {
    auto* views = ViewController::Instance.get();
    return !views || !views->HasOverlayPageLive();
}

void UI_NavSlide::SwitchGraphicRaycaster(bool isOn) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events) return;
    if (!isOn) {
        // Repeated calls while input is already off leave the flag alone, so it still records
        // whether the swipe was the one to switch it off.
        if (events->inputEnabled()) inputOffBySwipe_ = true;
        events->SetInputEnabled(false);
    } else if (inputOffBySwipe_) {
        // Only what the swipe switched off comes back on: input that an overlay holds off stays off.
        inputOffBySwipe_ = false;
        events->SetInputEnabled(true);
    }
}

// Update calls this on every frame in which swiping is barred, so it must also work with no drag
// going on.
void UI_NavSlide::ResetDrag() {
    if (UI_NavigationBar* b = Bar()) b->previewAmount = 0.f;
    isDraging = false;
    startPos = delta = {};
    lockType = LockType::None;
    SwitchGraphicRaycaster(true);
}

// Reads the direction from delta and lockType, so it must run before ResetDrag clears them. A
// finger moving right (positive x) leads to the previous page.
void UI_NavSlide::ChangePage() {
    UI_NavigationBar* b = Bar();
    if (!b) return;
    if (clampedDelta() > 0.f)
        b->MoveToPerious();
    else
        b->MoveToNext();
}

void UI_NavSlide::Update() {
    if (!isNavItemSlideActive || !BarActive()) return;
    UI_NavigationBar* b = Bar();
    auto* views = ViewController::Instance.get();
    const bool loading = views && views->IsViewPageExsit("Loading") && views->IsOverPageLive("Loading", false);
    // Each of these drops a drag in progress, including one that began before an overlay opened. A
    // true result of CheckIsInAvaliablePage bars the swipe.
    if (b->CheckIsInAvaliablePage() || !CheckPageBeforeNavProccess() || loading || !allowDrag) {
        ResetDrag();
        return;
    }
    engine::Touch touch;
    const bool touching = FirstTouch(touch);
    if (touching && touch.phase == engine::TouchPhase::Began) {
        // Detecters that are gone must leave the list first: the test below calls through each
        // reference without checking it.
        std::erase_if(detecters, [](const engine::Ref<UI_NavSlideDetecter>& r) { return !r; });
        const bool blocked = std::any_of(detecters.begin(), detecters.end(),
                                         [&](const engine::Ref<UI_NavSlideDetecter>& d) { return d->Contains(touch.position); });
        // A touch that starts on a detecter leaves isDraging false, so its later movement is
        // ignored.
        if (!blocked) {
            isDraging = true;
            lockType = LockType::None;
            startPos = touch.position;
            delta = {};
        }
    } else if (touching && (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
        if (isDraging) delta = touch.position - startPos;
        const float d = clampedDelta();
        // With a transition gap of 250, a travel of 300 changes the page, one of 100 slides the
        // hint back, and 0 (too short, or locked to Y) does neither.
        if (std::fabs(d) > transitionGap())
            ChangePage();
        else if (!Approximately(d, 0.f))
            UI_NavSlideHint::Instance()->TweenBack();
        ResetDrag();
        return;
    } else {
        // The axis is settled further down, in Ratio(), so input goes off on the frame after the
        // lock to X.
        SwitchGraphicRaycaster(lockType != LockType::X);
    }
    if (isDraging && touching) {
        delta = touch.position - startPos;
        const float r = Ratio();
        // The sign is turned round: a full swipe to the right (r = 1) gives -20, a full one to the
        // left gives 20.
        b->previewAmount = -ZelkorGames::EaseUtility::EasedLerp(0.f, 20.f * SignOf(r), std::fabs(r), EaseStyle::CircleEaseOut);
    }
}

void UI_NavSlide::LateUpdate() {
    if (!isNavItemSlideActive || !BarActive()) return;
    engine::Touch touch;
    // In the lifting frame Update may just have started TweenBack; SetView would kill that tween
    // and leave the hint on screen.
    if (!FingerDown(touch)) return;
    const float r = isDraging ? Ratio() : 0.f;
    UI_NavSlideHint::Instance()->SetView(r);
    Bar()->RefreshSlideState(clampedDelta());
}

// ---- UI_NavSlideDetecter ----

bool UI_NavSlideDetecter::Contains(engine::Vector2 screenPoint) const {
    // An inactive object or a cleared enable flag blocks nothing, and a transform that is no
    // RectTransform contains no point.
    if (!enable || !gameObject() || !gameObject()->activeInHierarchy()) return false;
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    return rect && rect->worldRect().Contains(screenPoint);
}

void UI_NavSlideDetecter::Configure(const nlohmann::json& fields) { screen_fields::Read(fields, "enable", enable); }

// registered_ stays false if no swipe handler is awake yet, which makes Update try again each
// frame.
void UI_NavSlideDetecter::OnEnable() {
    if (UI_NavSlide* slide = UI_NavSlide::Instance.get()) {
        slide->RegisterDetecter(this);
        registered_ = true;
    }
}

void UI_NavSlideDetecter::OnDisable() {
    if (UI_NavSlide* slide = UI_NavSlide::Instance.get()) slide->UnRegisterDetecter(this);
    registered_ = false;
    isInside = false;
}

void UI_NavSlideDetecter::Update() {
    // A detecter enabled before the swipe handler woke joins it now.
    if (!registered_) OnEnable();
    engine::Touch touch;
    isInside = FirstTouch(touch) && Contains(touch.position);
}

// ---- UI_NavSlideHint ----

UI_NavSlideHint::UI_NavSlideHint(const UI_NavSlideHint& o)
    : ZelkorGames::SceneSingleton<UI_NavSlideHint>(o),
      bobNotAvaliableAlpha(o.bobNotAvaliableAlpha),
      hintArrowColorFrom(o.hintArrowColorFrom),
      hintArrowColorTo(o.hintArrowColorTo),
      hintArrowColorEnd(o.hintArrowColorEnd),
      scrollDistance(o.scrollDistance),
      tweenBackDuration(o.tweenBackDuration),
      tweenOutDuration(o.tweenOutDuration),
      tweenOutOffset(o.tweenOutOffset),
      paths_(o.paths_) {}

void UI_NavSlideHint::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"canvas", "bob_Left", "bob_Right", "bobCanvasGroup_Left", "bobCanvasGroup_Right", "hintArrows_Left",
                         "hintArrows_Right"});
    screen_fields::Read(fields, "bobNotAvaliableAlpha", bobNotAvaliableAlpha);
    screen_fields::Read(fields, "hintArrowColorFrom", hintArrowColorFrom);
    screen_fields::Read(fields, "hintArrowColorTo", hintArrowColorTo);
    screen_fields::Read(fields, "hintArrowColorEnd", hintArrowColorEnd);
    screen_fields::Read(fields, "scrollDistance", scrollDistance);
    screen_fields::Read(fields, "tweenBackDuration", tweenBackDuration);
    screen_fields::Read(fields, "tweenOutDuration", tweenOutDuration);
    screen_fields::Read(fields, "tweenOutOffset", tweenOutOffset);
}

void UI_NavSlideHint::Awake() {
    if (!instance) instance = engine::Ref<UI_NavSlideHint>(this);
    paths_.Bind(*this, "canvas", canvas);
    paths_.Bind(*this, "bob_Left", bob_Left);
    paths_.Bind(*this, "bob_Right", bob_Right);
    paths_.Bind(*this, "bobCanvasGroup_Left", bobCanvasGroup_Left);
    paths_.Bind(*this, "bobCanvasGroup_Right", bobCanvasGroup_Right);
    paths_.Bind(*this, "hintArrows_Left", hintArrows_Left);
    paths_.Bind(*this, "hintArrows_Right", hintArrows_Right);
    if (!canvas) canvas = engine::Ref<engine::ui::Canvas>(GetComponent<engine::ui::Canvas>());
    rectTransform = engine::Ref<engine::ui::RectTransform>(dynamic_cast<engine::ui::RectTransform*>(transform()));
    if (auto* a = hintArrows_Left.get()) arrowOriginX_Left = a->transform()->localPosition().x;
    if (auto* a = hintArrows_Right.get()) arrowOriginX_Right = a->transform()->localPosition().x;
    for (auto* arrow : {hintArrows_Left.get(), hintArrows_Right.get()})
        if (arrow) arrow->SetAlpha(0.f);
    for (auto* g : {bobCanvasGroup_Left.get(), bobCanvasGroup_Right.get()})
        if (g) g->alpha = 0.5f;
    // Hidden until the first SetView enables the canvas.
    if (auto* c = canvas.get()) c->SetEnabled(false);
    // The bar tweens the hint back and marks a side without a page through these.
    UI_NavigationBar::slideHint.tweenBack = [] { UI_NavSlideHint::Instance()->TweenBack(); };
    UI_NavigationBar::slideHint.setNotAvailable = [](bool notAvailable) {
        UI_NavSlideHint::Instance()->SetSlideState(notAvailable ? SlideState::NotAvaliable : SlideState::Normal);
    };
}

void UI_NavSlideHint::OnDestroy() {
    for (auto* s : {&move_, &arrow_[0], &arrow_[1], &bob_[0], &bob_[1]})
        if (*s) (*s)->Kill();
    // Only the hint in charge takes the bar's hooks away, as they reach the hint through
    // Instance().
    if (instance.get() == this) {
        instance.reset();
        UI_NavigationBar::slideHint = {};
    }
}

// Empties a slot for a new sequence, ending the one still active there so that two never drive the
// same picture. Callers read their starting values after this call, to begin from what the old
// tween left.
std::shared_ptr<engine::ui::TweenSequence>& UI_NavSlideHint::Fresh(std::shared_ptr<engine::ui::TweenSequence>& slot) {
    if (slot && slot->IsActive()) slot->Kill(true);
    slot = engine::ui::TweenSequence::Create();
    return slot;
}

// Draws the hint for a ratio of -1..1, on every frame with a finger down. The arrow tweens are
// left running: this method starts them itself at full ratio, and killing them on the next frame
// would stop the pop right after it began.
void UI_NavSlideHint::SetView(float normalizedRatio) {
    // A new drag takes the hint over from a tween back still running: they would fight over the same pictures
    // and the ending tween would hide the hint under the finger.
    for (auto* s : {&move_, &bob_[0], &bob_[1]})
        if (*s && s->get()->IsActive()) (*s)->Kill();
    if (auto* c = canvas.get()) c->SetEnabled(true);
    const float r = std::clamp(normalizedRatio, -1.f, 1.f);
    const float e = OutCirc(std::fabs(r));
    const float s = SignOf(r);
    if (auto* rt = rectTransform.get()) rt->SetAnchoredPosition({s * e * scrollDistance, 0.f});
    // At r = 1 the hint sits at scrollDistance with the left bob at scale 1 and the right at 0; at
    // r = -1 it sits at -scrollDistance with the two swapped.
    SetScaleX(bob_Left.get(), Clamp01(s * e));
    SetScaleX(bob_Right.get(), Clamp01(-s * e));
    const float alpha = slideState == SlideState::NotAvaliable ? bobNotAvaliableAlpha : 1.f;
    for (auto* g : {bobCanvasGroup_Left.get(), bobCanvasGroup_Right.get()})
        if (g) g->alpha = alpha;
    if (auto* a = hintArrows_Right.get()) a->gameObject()->SetActive(r < 0.f);
    if (auto* a = hintArrows_Left.get()) a->gameObject()->SetActive(r >= 0.f);
    // Compares with the previous call, so the arrow tweens start only on crossing the full mark.
    // For ratios 0.9, 1, 1, 0.8 the arrow pops on the second, nothing starts on the third and it
    // fades on the fourth. A side that is not available gets no pop.
    const bool full = Approximately(std::fabs(r), 1.f), wasFull = Approximately(std::fabs(lastNormalizedRatio), 1.f);
    if (full && !wasFull && slideState != SlideState::NotAvaliable) TweenOutArror();
    if (!full && wasFull) TweenBackArror();
    lastNormalizedRatio = r;
}

// Pops both arrows in over 0.15 s, colour and scale side by side; SetView decides which of them is
// active. Slot 0 of arrow_ is the right arrow, slot 1 the left.
void UI_NavSlideHint::TweenOutArror() {
    engine::ui::Image* arrows[2] = {hintArrows_Right.get(), hintArrows_Left.get()};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Image* a = arrows[i];
        auto& seq = Fresh(arrow_[i]);
        if (!a) continue;
        a->SetColor(hintArrowColorFrom);
        a->transform()->SetLocalScale({0.f, 0.f, 0.f});
        engine::Ref<engine::ui::Image> ref(a);
        const engine::Color from = hintArrowColorFrom, to = hintArrowColorTo;
        seq->Append(0.15f, [ref, from, to](float t) {
               if (auto* img = ref.get()) img->SetColor(engine::Color::Lerp(from, to, t));
           }, UiAssets::Ease(EaseStyle::CubicEaseOut))
            .Join(0.15f, [ref](float t) {
                if (auto* img = ref.get()) img->transform()->SetLocalScale({t, t, t});
            }, UiAssets::Ease(EaseStyle::BackEaseOut))
            .Play();
    }
}

void UI_NavSlideHint::TweenBackArror() {
    engine::ui::Image* arrows[2] = {hintArrows_Right.get(), hintArrows_Left.get()};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Image* a = arrows[i];
        auto& seq = Fresh(arrow_[i]);
        if (!a) continue;
        engine::Ref<engine::ui::Image> ref(a);
        // The fade runs from the alpha the arrow has now down to 0: from 0.6, an eased t of 0.5
        // gives 0.3.
        const float start = a->color().a;
        seq->Append(0.15f, [ref, start](float t) {
            if (auto* image = ref.get()) image->SetAlpha(start + (0.f - start) * t);
        },
                    UiAssets::Ease(EaseStyle::SineEaseOut))
            .Play();
    }
}

// Slides the hint back to the middle, then hides it. Position and arrow colours share move_, whose
// end switches the canvas off; the bobs shrink in sequences of their own. A SetView before the end
// kills move_ and bob_, so the canvas then stays on.
void UI_NavSlideHint::TweenBack() {
    auto& move = Fresh(move_);
    engine::Ref<engine::ui::RectTransform> rt = rectTransform;
    engine::Ref<engine::ui::Canvas> cv = canvas;
    const float fromX = rt ? rt->anchoredPosition().x : 0.f;
    move->Append(tweenBackDuration, [rt, fromX](float t) {
            if (auto* r = rt.get()) {
                engine::Vector2 p = r->anchoredPosition();
                p.x = fromX + (0.f - fromX) * t;
                r->SetAnchoredPosition(p);
            }
        }, UiAssets::Ease(EaseStyle::CubicEaseOut))
        .OnComplete([cv] {
            if (auto* c = cv.get()) c->SetEnabled(false);
        });
    engine::ui::Image* arrows[2] = {hintArrows_Right.get(), hintArrows_Left.get()};
    for (engine::ui::Image* a : arrows) {
        if (!a) continue;
        engine::Ref<engine::ui::Image> ref(a);
        const engine::Color from = a->color(), to = hintArrowColorFrom;
        move->Join(tweenBackDuration, [ref, from, to](float t) {
            if (auto* img = ref.get()) img->SetColor(engine::Color::Lerp(from, to, t));
        }, UiAssets::Ease(EaseStyle::CubicEaseOut));
    }
    move->Play();
    // Here slot 0 is the left bob, the reverse of the arrows' order.
    engine::ui::Image* bobs[2] = {bob_Left.get(), bob_Right.get()};
    for (int i = 0; i < 2; ++i) {
        auto& seq = Fresh(bob_[i]);
        if (!bobs[i]) continue;
        engine::Ref<engine::ui::Image> ref(bobs[i]);
        const float fromScale = bobs[i]->transform()->localScale().x;
        // The scale stops at 0.01 rather than 0; the next SetView writes the exact one.
        seq->Append(tweenBackDuration, [ref, fromScale](float t) { SetScaleX(ref.get(), fromScale + (0.01f - fromScale) * t); },
                    UiAssets::Ease(EaseStyle::CubicEaseOut))
            .Play();
    }
}

// Fades the arrows out and shrinks the bobs where they are: unlike TweenBack it neither moves the
// hint nor switches its canvas off.
void UI_NavSlideHint::TweenOut(float) {
    engine::ui::Image* arrows[2] = {hintArrows_Right.get(), hintArrows_Left.get()};
    for (int i = 0; i < 2; ++i) {
        auto& seq = Fresh(arrow_[i]);
        if (!arrows[i]) continue;
        engine::Ref<engine::ui::Image> ref(arrows[i]);
        const float start = arrows[i]->color().a;
        seq->Append(tweenOutDuration, [ref, start](float t) {
            if (auto* image = ref.get()) image->SetAlpha(start + (0.f - start) * t);
        },
                    UiAssets::Ease(EaseStyle::CubicEaseIn))
            .Play();
    }
    engine::ui::Image* bobs[2] = {bob_Left.get(), bob_Right.get()};
    for (int i = 0; i < 2; ++i) {
        auto& seq = Fresh(bob_[i]);
        if (!bobs[i]) continue;
        engine::Ref<engine::ui::Image> ref(bobs[i]);
        const float fromScale = bobs[i]->transform()->localScale().x;
        seq->Append(tweenOutDuration, [ref, fromScale](float t) { SetScaleX(ref.get(), fromScale + (0.01f - fromScale) * t); },
                    UiAssets::Ease(EaseStyle::CubicEaseOut))
            .Play();
    }
}
