/*
 * Drives a single speech bubble through static calls and scrolls a one-line text in a loop. Show
 * stores the target's place, offsets and durations on the bubble and asks for the overlay page;
 * the view element's show event then places and pops the bubble, and the page's callback starts
 * the timer that hides it. Leaving fades the bubble out and then reports back to the view system.
 * The marquee fills its label with repeats of the text until it spans the window, then moves label
 * and copy together, wrapping after one label width.
 */
#include "ui/common/UI_MessageBubble.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "framework/Utility/GlobalTimer.h"
#include "ui/common/FontMatCorrector.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::ViewSystem::ViewController;
using ZelkorGames::ViewSystem::ViewControllerBase;
using ZelkorGames::ViewSystem::ViewElement;

namespace {
// The keep timer, the fade-out and the marquee all run on this clock, so a change here reaches all
// three.
float FrameTime() { return ZelkorGames::GlobalTimer::deltaTime(); }
}  // namespace

// ---- bubble ----

void UI_MessageBubble::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"bubbleObject", "triObject", "label", "canvasGroup"});
}

void UI_MessageBubble::Awake() {
    paths_.Bind(*this, "bubbleObject", bubbleObject);
    paths_.Bind(*this, "triObject", triObject);
    paths_.Bind(*this, "label", label);
    paths_.Bind(*this, "canvasGroup", canvasGroup);
    if (auto* ve = GetComponent<ViewElement>()) {
        // The show event's callback is ignored, while the leave event's is handed on to FadeOut,
        // which calls it once the bubble is transparent.
        showHandle_ = ve->OnShowHandle.Connect([this](std::function<void()>) { OnShow(); });
        leaveHandle_ = ve->OnLeaveHandle.Connect([this](std::function<void()> done) { OnLeave(std::move(done)); });
    }
}

void UI_MessageBubble::OnDestroy() {
    // Both view element handlers capture this, so they have to be cut before the object goes.
    viewEvents_.Clear();
    showHandle_.Disconnect();
    leaveHandle_.Disconnect();
    if (showSequence_) showSequence_->Kill();
}

void UI_MessageBubble::Init() {
    viewEvents_.Clear();
    if (auto* views = ViewController::Instance.get()) {
        // Any full-page change, and any other overlay page leaving, takes the bubble away.
        viewEvents_ += views->OnViewPageChange.Connect([](ViewControllerBase*, const ViewControllerBase::ViewPageEventArgs&) { Hide(); });
        // The bubble's own page is left out, since its leaving would otherwise call Hide again.
        viewEvents_ += views->OnOverlayPageLeave.Connect([](ViewControllerBase*, const ViewControllerBase::ViewPageEventArgs& args) {
            if (args.currentViewPage && args.currentViewPage->name != kPage) Hide();
        });
    }
    isInit = true;
}

bool UI_MessageBubble::flipped() const {
    auto* tri = triObject.get();
    return tri && tri->localScale().y < 0.f;
}

void UI_MessageBubble::Show(const std::string& msg, engine::ui::RectTransform* target, TriPosition triPosition, float xOffset,
                            float yOffset, float showDuration, float hideDuration, float keepDuration) {
    UI_MessageBubble* b = UiScreens::Find<UI_MessageBubble>();
    auto* views = ViewController::Instance.get();
    if (!b || !views) return;
    if (!b->isInit) b->Init();
    b->showTriPosition = triPosition;
    const float half = target ? target->sizeDelta().y * 0.5f : 0.f;
    // For a target 80 high with its pivot at the centre, Down gives +40 and lifts the bubble's
    // root to the top edge, while Up gives -40 and drops it to the bottom edge.
    b->verticalOffset = triPosition == TriPosition::Down ? half : -half;
    b->extraOffectX = xOffset;
    b->extraOffectY = yOffset;
    b->showPosition = target ? target->position() : engine::Vector3{};
    b->showDuration = showDuration;
    b->hideDuration = hideDuration;
    b->keepDuration = keepDuration;
    if (auto* l = b->label.get()) l->SetText(FontMatCorrector::GetPrefix(l) + msg);
    engine::Ref<UI_MessageBubble> self(b);
    views->ShowOverlayViewPage(kPage, true, {}, {}, [self] {
        if (auto* bubble = self.get()) bubble->AutoHide();
    });
}

void UI_MessageBubble::Hide() {
    auto* views = ViewController::Instance.get();
    if (views && views->IsViewPageExsit(kPage) && views->IsOverPageLive(kPage, false)) {
        views->LeaveOverlayViewPage(kPage);
        return;
    }
    engine::Log::Info("uimessagebubble return ");
}

void UI_MessageBubble::OnShow() {
    auto* root = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (root) {
        // Starts from the target's stored place and adds the offsets in anchored units, so
        // AdoptLocalPosition must come before the anchored position is read.
        root->SetPosition(showPosition);
        root->AdoptLocalPosition();
        root->SetAnchoredPosition(root->anchoredPosition() + engine::Vector2{extraOffectX, verticalOffset + extraOffectY});
        root->SetLocalScale(engine::Vector3::Zero());
    }
    if (auto* cg = canvasGroup.get()) cg->alpha = 0.f;
    StopRoutine(position_);
    StopRoutine(fade_);
    position_ = StartRoutine(Position());
    if (showSequence_) showSequence_->Kill();
    engine::Ref<engine::ui::RectTransform> r(root);
    engine::Ref<engine::ui::CanvasGroup> group(canvasGroup.get());
    showSequence_ = engine::ui::TweenSequence::Create();
    showSequence_
        ->Append(showDuration,
                 [r](float p) {
                     if (auto* t = r.get()) t->SetLocalScale({p, p, p});
                 },
                 UiAssets::Ease(ZelkorGames::EaseStyle::BackEaseOut))
        .Join(showDuration, [group](float p) {
            if (auto* g = group.get()) g->alpha = p;
        });
    showSequence_->Play();
}

engine::Routine UI_MessageBubble::Position() {
    if (auto* body = bubbleObject.get()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(body);
    // The width read below depends on the new message, so the layout gets time to settle before
    // anything is measured.
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    auto* body = bubbleObject.get();
    if (!body) co_return;
    // Centre anchors and pivot make the anchored x the distance from the parent's middle to the
    // screen's centre, positive when the parent lies left of it.
    body->SetAnchorMin({0.5f, 0.5f});
    body->SetAnchorMax({0.5f, 0.5f});
    body->SetPivot({0.5f, 0.5f});
    const float centreX = static_cast<float>(engine::ui::Screen::width()) * 0.5f;
    const bool up = showTriPosition == TriPosition::Up;
    if (auto* tri = triObject.get()) {
        engine::Vector3 s = tri->localScale();
        // Works from the absolute value, so showing twice in the same direction does not flip the
        // pointer back.
        tri->SetLocalScale({s.x, up ? std::fabs(s.y) : -std::fabs(s.y), s.z});
        tri->SetAnchoredPosition({0.f, up ? 9.f : -9.f});
    }
    engine::Vector3 at = body->position();
    body->SetPosition({centreX, at.y, at.z});
    body->AdoptLocalPosition();
    const float x = body->anchoredPosition().x;
    const engine::Vector2 edge = up ? engine::Vector2{0.5f, 1.f} : engine::Vector2{0.5f, 0.f};
    body->SetAnchorMin(edge);
    body->SetAnchorMax(edge);
    body->SetPivot(edge);
    // Leans towards the screen's centre with the target 50 units inside its edge, or sits centred over it.
    const float w = body->rect().width * 0.5f;
    float leaned = 0.f;
    // With a bubble 400 wide, w is 200: x = 300 gives 150, which leaves the left edge 50 left of
    // the target, x = -300 gives -150, and x = 120 stays at 0.
    if (std::fabs(x) > w) leaned = x > 0.f ? w - 50.f : 50.f - w;
    body->SetAnchoredPosition({leaned, up ? -32.f : 32.f});
}

void UI_MessageBubble::AutoHide() {
    // Stops the earlier countdown first, or a bubble shown again would be hidden by the old timer.
    StopRoutine(keep_);
    keep_ = StartRoutine(KeepTimer());
}

engine::Routine UI_MessageBubble::KeepTimer() {
    float t = keepDuration;
    while (true) {
        co_await engine::NextFrame{};
        t -= FrameTime();
        if (t <= 0.f) break;
    }
    // Cleared before Hide, because leaving stops keep_ and this routine is still running.
    keep_ = nullptr;
    Hide();
}

void UI_MessageBubble::OnLeave(std::function<void()> onComplete) {
    StopRoutine(keep_);
    keep_ = nullptr;
    StopRoutine(fade_);
    fade_ = StartRoutine(FadeOut(std::move(onComplete)));
    if (!fade_ && onComplete) onComplete();
}

engine::Routine UI_MessageBubble::FadeOut(std::function<void()> onComplete) {
    // Starts from the present alpha rather than 1: from 0.6 over 0.2 seconds it is at 0.3 after
    // 0.1. A duration of zero skips the loop and hides at once.
    const float from = canvasGroup ? canvasGroup->alpha : 0.f;
    for (float t = 0.f; t < hideDuration;) {
        t += FrameTime();
        if (auto* cg = canvasGroup.get()) cg->alpha = from * (1.f - std::min(1.f, t / std::max(hideDuration, 1e-6f)));
        co_await engine::NextFrame{};
    }
    if (auto* cg = canvasGroup.get()) cg->alpha = 0.f;
    fade_ = nullptr;
    if (onComplete) onComplete();
}

// ---- marquee ----

void UI_Marquee::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"label"});
    screen_fields::Read(fields, "startOffset", startOffset);
    screen_fields::Read(fields, "speed", speed);
}

float UI_Marquee::MeasureLabel() const {
    auto* l = label.get();
    return l ? engine::ui::TextMeasure::Measure(*l, 0.f).x : 0.f;
}

void UI_Marquee::Awake() { paths_.Bind(*this, "label", label); }

void UI_Marquee::Start() {
    auto* l = label.get();
    if (!l) return;
    auto* rt = l->rectTransform();
    // With pivot and anchors at the left, the anchored x is the text's left edge, so the copy can
    // sit exactly one width to the right. The copy is made afterwards and takes these settings
    // over.
    rt->SetPivot({0.f, 0.5f});
    rt->SetAnchorMin({0.f, 0.5f});
    rt->SetAnchorMax({0.f, 0.5f});
    preferredWidth = MeasureLabel();
    StartPosition = {0.f, rt->anchoredPosition().y};
    engine::GameObject* twin = gameObject()->world().Instantiate(*l->gameObject(), rt->parent());
    twin->SetName(l->gameObject()->name() + " (copy)");
    copy = engine::Ref<engine::ui::Text>(twin->GetComponent<engine::ui::Text>());
    if (auto* crt = copy ? copy->rectTransform() : nullptr) crt->SetAnchoredPosition({rt->anchoredPosition().x + preferredWidth, StartPosition.y});
    SetText(l->text(), 45.f, false);
}

void UI_Marquee::SetText(const std::string& text_, float space, bool resetPosition) {
    const std::string targetString = text_;  // may be the label's own text, cleared below
    textChanged = true;
    auto* l = label.get();
    if (!l) return;
    l->SetText("");
    const float window = dynamic_cast<engine::ui::RectTransform*>(transform()) ? dynamic_cast<engine::ui::RectTransform*>(transform())->rect().width : 0.f;
    std::string text;
    const std::string piece = "<space=" + std::to_string(static_cast<int>(space)) + ">" + targetString;
    float width = 0.f;
    // Repeats until the label alone covers the window, so label and copy leave no gap: a window of
    // 500 and pieces of 200 give three pieces, 600 wide.
    do {
        text += piece;
        l->SetText(text);
        const float grown = MeasureLabel();
        // A piece that adds nothing (an empty text without spacing) would repeat for ever.
        if (grown <= width) break;
        width = grown;
    } while (width < window);
    if (auto* c = copy.get()) c->SetText(text);
    preferredWidth = MeasureLabel();
    // Without a reset the scroll value stays, and the next step wraps it to the new width.
    if (resetPosition) {
        l->rectTransform()->SetAnchoredPosition(StartPosition);
        scrollValue = startOffset;
    }
}

void UI_Marquee::Scroll(bool play) {
    if (!play) {
        isPlaying = false;
        return;
    }
    // A second call while playing must not start another routine, which would double the speed.
    if (isPlaying) return;
    isPlaying = true;
    routine_ = StartRoutine(Scrolling());
}

engine::Routine UI_Marquee::Scrolling() {
    while (isPlaying) {
        if (textChanged) {
            co_await engine::NextFrame{};
            textChanged = false;
            continue;
        }
        scrollValue += speed * FrameTime();
        auto* l = label.get();
        if (!l) co_return;
        // A scroll value of -350 with a width of 300 gives -50, so from a start of 0 the label
        // sits at -50 and the copy at 250. Once the label is fully out, the wrap puts it where the
        // copy was.
        const float offset = preferredWidth > 0.f ? std::fmod(scrollValue, preferredWidth) : 0.f;
        l->rectTransform()->SetAnchoredPosition({StartPosition.x + offset, StartPosition.y});
        if (auto* c = copy.get()) c->rectTransform()->SetAnchoredPosition({StartPosition.x + offset + preferredWidth, StartPosition.y});
        co_await engine::NextFrame{};
    }
}
