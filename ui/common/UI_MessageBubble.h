#pragma once
// A speech bubble with a pointer that pops up at a control, stays a few seconds and fades (the overlay page
// "MessageBubble", driven through static operations), and a one-line text that scrolls from right to left
// by repeating itself and chasing itself with a copy.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace ZelkorGames::ViewSystem {
class ViewElement;
}

// Where the pointer sits: on top (the bubble below the target) or at the bottom (the bubble above it).
enum class TriPosition { Up = 0, Down = 1 };

class UI_MessageBubble : public engine::Cloneable<UI_MessageBubble>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr const char* kPage = "MessageBubble";

    UI_MessageBubble() = default;
    UI_MessageBubble(const UI_MessageBubble& o) : engine::Cloneable<UI_MessageBubble>(o), paths_(o.paths_) {}

    static void Show(const std::string& msg, engine::ui::RectTransform* target, TriPosition triPosition, float xOffset = 0.f,
                     float yOffset = 0.f, float showDuration = 0.2f, float hideDuration = 0.2f, float keepDuration = 3.f);
    static void Hide();

    engine::Ref<engine::ui::RectTransform> bubbleObject;
    engine::Ref<engine::ui::RectTransform> triObject;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    TriPosition showTriPosition = TriPosition::Up;
    engine::Vector3 showPosition;
    float verticalOffset = 0.f;
    float extraOffectX = 0.f, extraOffectY = 0.f;
    float showDuration = 0.2f, hideDuration = 0.2f, keepDuration = 3.f;
    // Whether the pointer is mirrored (for Down).
    bool flipped() const;

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void Init();
    void OnShow();
    void OnLeave(std::function<void()> onComplete);
    void AutoHide();
    engine::Routine Position();
    engine::Routine KeepTimer();
    engine::Routine FadeOut(std::function<void()> onComplete);

    ScreenPaths paths_;
    bool isInit = false;
    engine::ConnectionList viewEvents_;
    engine::Connection showHandle_, leaveHandle_;
    std::shared_ptr<engine::RoutineHandle> keep_, position_, fade_;
    std::shared_ptr<engine::ui::TweenSequence> showSequence_;
};

class UI_Marquee : public engine::Cloneable<UI_Marquee> {
public:
    UI_Marquee() = default;
    UI_Marquee(const UI_Marquee& o)
        : engine::Cloneable<UI_Marquee>(o), startOffset(o.startOffset), speed(o.speed), paths_(o.paths_) {}

    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::Text> copy;
    float startOffset = 0.f;
    float speed = -100.f;
    bool isPlaying = false;
    bool textChanged = false;
    float preferredWidth = 0.f;
    float scrollValue = 0.f;
    engine::Vector2 StartPosition;

    void SetText(const std::string& targetString, float space = 45.f, bool resetPosition = false);
    void Scroll(bool play);

    void Awake() override;
    // Makes the copy and the first text.
    void Start() override;
    void OnDisable() override { isPlaying = false; }
    void Configure(const nlohmann::json& fields) override;

private:
    engine::Routine Scrolling();
    float MeasureLabel() const;
    ScreenPaths paths_;
    std::shared_ptr<engine::RoutineHandle> routine_;
};
