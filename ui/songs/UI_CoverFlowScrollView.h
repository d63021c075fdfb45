#pragma once
// The song cover flow: a horizontal carousel of song covers over the toolkit's scroll rect, which snaps to
// whole cells. The cell nearest the middle is drawn on top; tapping a cell scrolls it to the middle and plays
// the song's preview, loading the audio first under the "LazyLoading" overlay. It shows whatever songs its
// holder hands to UpdateData and never starts a play.
//
// Layout: the view's object carries the ScrollRect (its viewport), with a child "Content" (the scroll content,
// sized here from the item count) and a child holding the cells; the cell template is an inactive child
// carrying a UI_CoverFlowItem.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"
#include "ui/songs/CoverFlowLayout.h"

class AudioController;
class RuntimeSongData;
class SongSaveDataManager;
namespace ZelkorGames {
class Gradient;
}

// Shared by the carousel and its cells.
struct CoverFlowContext {
    int SelectedIndex = -1;
    std::function<void(int)> OnCellClicked;
};

class UI_CoverFlowItem : public engine::Cloneable<UI_CoverFlowItem> {
public:
    static constexpr const char* kScrollState = "scroll";
    static constexpr const char* kLoadingPage = "LazyLoading";
    // How long a preview's audio may take to load before the cell gives up and takes the cover away.
    static inline float previewLoadTimeout = 20.f;

    // The song catalogue's loads that a cell asks for; tests replace them.
    struct SongLoads {
        std::function<std::shared_ptr<engine::RoutineHandle>(RuntimeSongData& song, std::function<void()> onComplete)>
            loadImage;
        std::function<std::shared_ptr<engine::RoutineHandle>(RuntimeSongData& song, std::function<void()> onStart,
                                                             std::function<void()> onComplete)>
            loadSong;
        std::function<void(RuntimeSongData& song, const std::shared_ptr<engine::RoutineHandle>& load)> stopLoad;
        static SongLoads Catalogue();
    };
    static inline SongLoads songLoads = SongLoads::Catalogue();

    UI_CoverFlowItem() = default;
    UI_CoverFlowItem(const UI_CoverFlowItem& o);

    AudioController* audioController = nullptr;             // injected
    SongSaveDataManager* songSaveDataManager = nullptr;     // injected
    engine::Ref<engine::ui::Animator> animator;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> loading;
    std::vector<engine::Ref<engine::ui::RawImage>> cover;
    engine::Ref<engine::Transform> coverRoot;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Text> textTitle, textArtist, difficultyText;
    engine::Ref<ZelkorGames::Gradient> songTypeTag;
    std::shared_ptr<RuntimeSongData> songData;
    float currentPosition = 0.f;
    // The "scroll" state's curve: the cell's place, size and opacity along the carousel by position.
    std::vector<CoverFlowLayout::Key> scrollCurve;

    // The item this cell shows and the carousel's context.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    void SetContext(std::shared_ptr<CoverFlowContext> context) { context_ = std::move(context); }
    const std::shared_ptr<CoverFlowContext>& Context() const { return context_; }

    void Initialize();
    void UpdateContent(std::shared_ptr<RuntimeSongData> song);
    void UpdatePosition(float position);
    void PreviewSong();
    bool isPulsing() const { return pulse_ && pulse_->IsActive(); }
    bool isLoadingPreview() const { return previewLoad_ != nullptr; }

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void RefreshCover(const std::shared_ptr<RuntimeSongData>& song);
    void StartPulse();
    void KillPulse();
    void EndPreviewLoad(bool leaveLoadingPage);
    engine::Routine PreviewLoadTimeout(std::shared_ptr<RuntimeSongData> song);

    ScreenPaths paths_;
    int index_ = -1;
    std::shared_ptr<CoverFlowContext> context_;
    engine::Connection click_;
    bool initialized_ = false;
    std::shared_ptr<engine::ui::TweenSequence> pulse_;
    std::shared_ptr<engine::RoutineHandle> previewLoad_;
    std::shared_ptr<engine::RoutineHandle> previewTimeout_;
};

class UI_CoverFlowScrollView : public engine::Cloneable<UI_CoverFlowScrollView> {
public:
    static constexpr float kSelectScrollTime = 0.35f;

    UI_CoverFlowScrollView() = default;
    UI_CoverFlowScrollView(const UI_CoverFlowScrollView& o);

    AudioController* audioController = nullptr;          // injected, handed to the cells
    SongSaveDataManager* songSaveDataManager = nullptr;  // injected, handed to the cells
    engine::Ref<engine::ui::ScrollRect> scroller;
    engine::Ref<engine::GameObject> cellPrefab;
    engine::Ref<engine::Transform> cellContainer;
    std::function<void(int)> onSelectionChanged;
    // Cells a fifth of the view apart, item 0 in the middle at rest; the scroll content moves one pitch per item.
    float cellInterval = 0.2f;
    float scrollOffset = 0.5f;
    float cellPitch = 216.f;

    CoverFlowContext& Context() { return *context_; }
    const std::vector<std::shared_ptr<RuntimeSongData>>& Items() const { return items_; }
    int totalCount() const { return totalCount_; }
    // The scroll position in items, from the scroller's content.
    float ScrollPosition() const;

    void Initialize();
    void UpdateData(std::vector<std::shared_ptr<RuntimeSongData>> items);
    void SelectCell(int index);
    void UpdateSelection(int index);
    // Empty: for holders that want to hear of the selection through a subclass.
    virtual void OnSelectionChanged(int index) { (void)index; }

    // The cells now on view, by item.
    UI_CoverFlowItem* VisibleCell(int index) const;
    std::vector<UI_CoverFlowItem*> VisibleCells() const;

    // Lays the cells out for a scroll position (the scroller's value changes call it).
    void UpdatePosition(float scrollPosition);
    // Runs every visible cell's UpdateContent again.
    void Refresh();

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void UpdateContents(std::vector<std::shared_ptr<RuntimeSongData>> items);
    void SetTotalCount(int count);
    void TryPreview(int index);
    void OnSnapped(int index);
    UI_CoverFlowItem* TakeCell();

    ScreenPaths paths_;
    std::shared_ptr<CoverFlowContext> context_ = std::make_shared<CoverFlowContext>();
    std::vector<std::shared_ptr<RuntimeSongData>> items_;
    int totalCount_ = 0;
    bool initialized_ = false;
    int pendingPreview_ = -1;
    std::unordered_map<int, engine::Ref<UI_CoverFlowItem>> visible_;
    std::vector<engine::Ref<UI_CoverFlowItem>> pool_;
    engine::ConnectionList scrollerEvents_;
};
