#pragma once
// Hooks that follow an element through its page changes, shows and leaves, and element groups that show and
// leave the elements nested below their owner.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace ZelkorGames::ViewSystem {

class ViewElement;

class IViewElementLifeCycle {
public:
    virtual ~IViewElementLifeCycle() = default;
    virtual void OnBeforeShow() = 0;
    virtual void OnBeforeLeave() = 0;
    virtual void OnStartShow() = 0;
    virtual void OnStartLeave() = 0;
    virtual void OnChangePage(bool show) = 0;
    virtual void OnChangedPage() = 0;
};

// Marks components that the page controller registers for injection.
class IViewElementInjectable {
public:
    virtual ~IViewElementInjectable() = default;
};

// The ready-made hook: each call raises its event; subclasses override what they need.
class ViewElementLifeCycle : public engine::Cloneable<ViewElementLifeCycle>, public IViewElementLifeCycle {
public:
    ViewElementLifeCycle() = default;
    ViewElementLifeCycle(const ViewElementLifeCycle& o) : engine::Cloneable<ViewElementLifeCycle>(o) {}

    engine::Event<> OnBeforeLeaveHandler, OnBeforeShowHandler, OnStartLeaveHandler, OnStartShowHandler, OnChangedPageHandler;
    engine::Event<bool> OnChangePageHandler;
    engine::Ref<ViewElement> viewElement;

    void OnBeforeLeave() override { OnBeforeLeaveHandler.Invoke(); }
    void OnBeforeShow() override { OnBeforeShowHandler.Invoke(); }
    void OnChangePage(bool show) override { OnChangePageHandler.Invoke(show); }
    void OnStartLeave() override { OnStartLeaveHandler.Invoke(); }
    void OnStartShow() override { OnStartShowHandler.Invoke(); }
    void OnChangedPage() override { OnChangedPageHandler.Invoke(); }

    void Awake() override;
    void OnDestroy() override;
};

class ViewElementGroup : public engine::Cloneable<ViewElementGroup> {
public:
    engine::Ref<ViewElement> viewElement;
    std::vector<engine::Ref<ViewElement>> childViewElements;
    bool OnlyManualMode = false;

    void SetupChild();
    void OnShowChild();
    void OnLeaveChild(bool ignoreTransition);
    float GetInDuration();
    float GetOutDuration();
    std::vector<ViewElement*> GetChildElement() const;

    void Awake() override { SetupChild(); }

private:
    void DropDead();
};

// A marker: nested elements carry it in templates.
class NestedViewElement : public engine::Cloneable<NestedViewElement> {};

}  // namespace ZelkorGames::ViewSystem
