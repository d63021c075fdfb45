#pragma once
// The vertical song list of the lobby's "SongList_Full" page: the catalogue's songs as recycled song rows,
// in one of six views chosen by the tab strip above it, with feedback cards between the songs of a long list
// (and alone in an empty view). Filled first when the page has finished showing for the first time, then on
// every tab change.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecycledList.h"
#include "ui/common/ScreenFields.h"
#include "ui/songs/SongItemFullItem.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class UI_TabControl;
class RuntimeSongData;
class SongSaveDataManager;

class UI_SongListFull : public engine::Cloneable<UI_SongListFull, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                        public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    using SongList = std::vector<std::shared_ptr<RuntimeSongData>>;
    using Entries = std::vector<SongItemFullItem>;

    // Long lists: a card after song 8 and every 16th song after it, from this many songs on.
    static constexpr int kFeedbackMinSongs = 42;
    static constexpr int kFeedbackFirst = 8;
    static constexpr int kFeedbackEvery = 16;
    static constexpr int kTabCount = 6;

    UI_SongListFull() = default;
    UI_SongListFull(const UI_SongListFull& o);

    float cellSize = 100.f;
    // The list that recycles the cells (UI_SongItem_Full) under its scroll rect.
    engine::Ref<engine::ui::RecycledList> list;
    engine::Ref<engine::GameObject> cellPrefab;
    SongSaveDataManager* songDataManager = nullptr;  // injected
    AudioController* audioController = nullptr;      // injected
    // The six tabs; the chosen one is the view.
    engine::Ref<UI_TabControl> tabControl;
    bool isFirst = true;
    SongList _mixedDefaultList;
    SongScrollContext context;

    // The songs of a view, in its order (tab 0 and any unknown tab: the source's order).
    static SongList SongsForTab(int tab, const SongList& source);
    // The entries shown for these songs: the feedback card alone for none, cards between the songs of a long list.
    static Entries WithFeedbackCards(const SongList& songs);

    int DataCount() const { return static_cast<int>(entries_.size()); }
    const Entries& entries() const { return entries_; }
    float CellSize() const { return cellSize; }
    float PaddingTop() const;
    float PaddingBottom() const;
    float Spacing() const;
    void SetPaddingTop(float value);
    void SetPaddingBottom(float value);
    void SetSpacing(float value);
    void OnCellClicked(std::function<void(int)> callback) { context.OnCellClicked = std::move(callback); }

    // Shows the entries exactly as given.
    void UpdateData(const Entries& items);
    void UpdateSelection(int index);
    // The tab chosen on the tab strip (0 without one).
    int selectedTab() const;
    void OnTabSwitch();
    void GenerateDefaultItems();

    void OnBeforeLeave() override;
    void OnStartShow() override;
    void VisitInjections(engine::Injector& injector) override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    SongList SourceList() const;
    void DoUpdateData(const Entries& items);
    void BindCell(engine::ui::RectTransform& cell, int index);
    void ConnectPageChanges();
    void LogFirstPlayButton();

    ScreenPaths paths_;
    Entries entries_;
    engine::Connection pageChanged_, tabChanged_;
    bool firstPlayButtonLogged_ = false;
};
