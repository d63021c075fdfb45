#pragma once
// Canvases group UI graphics for drawing and hit tests. A root canvas covers the screen (its rectangle is the
// screen size divided by the scale factor); a nested canvas with override sorting draws by its own order.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Cloneable<Canvas> {
public:
    Canvas() = default;
    Canvas(const Canvas& o);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    int sortingOrder = 0;
    float scaleFactor = 1.f;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas draws by: its own with override sorting (or as root), else its parent canvas's.
    int renderOrder();
    RectTransform* rectTransform() const { return AsRect(transform()); }
    // Fits a root canvas to the screen; nested canvases are placed by their rectangles.
    void FitToScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled canvas of every world, in the order they were enabled (the renderer walks them).
    static const std::vector<Canvas*>& enabledCanvases() { return enabled_; }

private:
    Routine EndOfFrameLoop();
    void Unlist();
    int fittedWidth_ = -1, fittedHeight_ = -1;
    unsigned fittedVersion_ = 0;
    static inline std::vector<Canvas*> enabled_;
};

// Sizes a root canvas on its object from a design resolution: the scale factor is the screen's size over the
// reference, taken by width (match 0), by height (match 1) or geometrically between.
class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    Vector2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 1.f;

    float ScaleFor(int screenWidth, int screenHeight) const;
    void OnEnable() override;
};

// Clips the graphics below it (and its own) to its rectangle.
class RectMask2D : public Cloneable<RectMask2D> {
public:
    RectTransform* rectTransform() const { return AsRect(transform()); }
};

// The hit tester of a canvas: the event system raycasts the canvases that carry one.
class GraphicRaycaster : public Cloneable<GraphicRaycaster> {};

// Groups opacity, interactivity and hit testing of everything below it.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Whether the groups above an object let hit tests through (and, for `interactable`, allow interaction).
bool GroupsAllowRaycast(const GameObject& go);
bool GroupsAllowInteraction(const GameObject& go);

}  // namespace engine::ui
