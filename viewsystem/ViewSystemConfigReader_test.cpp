/*
 * Feeds small JSON texts to the reader and compares the resulting records, or the exact error
 * message, with what is expected. The parsing tests go through Parse with a made-up file name, so
 * they touch no disk; only the last test writes files and goes through Load. One test skips the
 * reader altogether and exercises the helpers of the saved data: breakpoint choice, rectangle
 * offsets and the clamped waiting time. The tests share no state and can run in any order.
 */
#include "viewsystem/ViewSystemConfigReader.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace ZelkorGames::ViewSystem {
namespace {

// One text covers a state, a page and the global settings, leaving many fields out on purpose, so
// that both the values read and the defaults kept can be checked.
TEST(ViewSystemConfigReaderTest, ReadsRecordsWithDefaults) {
    auto data = ViewSystemConfigReader::Parse(R"({
      "globalSetting": {"ViewControllerObjectPath": "ViewController", "_maxWaitingTime": 3,
                        "userBreakPoints": ["Tablet"], "edgeValues": {"top": "On", "influence": 0.5}},
      "viewStates": [{"nodePosition": [1, 2], "viewState": {"name": "TopBar", "viewPageItems": [{"name": "Bar"}]}}],
      "viewPages": [{"viewPage": {"name": "Home", "viewState": "TopBar", "viewPageType": "Overlay",
                     "viewPageTransitionTimingType": 2, "unknownEditorField": 1,
                     "viewPageItems": [{"Id": "abc", "viewElementObject": "ui/Btn.json", "delayIn": 0.3,
                        "excludePlatform": ["Android", "iOS"],
                        "defaultTransformDatas": {"rectTransformFlag": ["SizeDelta", "Pivot"],
                            "rectTransformData": {"sizeDelta": [10, 20]}},
                        "overrideDatas": [{"targetComponentType": "engine::ui::Image", "targetPropertyName": "m_Color",
                                           "Value": {"s_Type": "_color", "StringValue": "FF000080"}}]}]}}]
    })", "pages.json");
    // The stored 3 is kept as it is; the accessor clamps it to 1.
    EXPECT_EQ(data.globalSetting.MaxWaitingTime(), 1.f);
    EXPECT_EQ(data.globalSetting.UIPageTransformLayerName, "Default");
    EXPECT_EQ(data.globalSetting.edgeValues.top, EdgeEvaluationMode::On);
    // The text sets only the shared influence, and that does not spread to the single edges:
    // influenceTop keeps its default of 1.
    EXPECT_EQ(data.globalSetting.edgeValues.influenceTop, 1.f);
    ASSERT_EQ(data.viewStates.size(), 1u);
    EXPECT_EQ(data.viewStates[0].viewState->viewPageItems[0].Id.size(), 8u);  // generated
    const ViewPage& page = *data.viewPages[0].viewPage;
    EXPECT_EQ(page.viewPageType, ViewPageType::Overlay);
    // The page type above was written as a name and this one as the number 2; the reader takes
    // both forms for an enum.
    EXPECT_EQ(page.viewPageTransitionTimingType, ViewPageTransitionTimingType::Custom);
    EXPECT_EQ(page.customPageTransitionWaitTime, 0.5f);
    const ViewPageItem& item = page.viewPageItems[0];
    EXPECT_EQ(item.Id, "abc");
    EXPECT_EQ(item.TweenTime, 0.4f);
    // A list of names becomes a bit set: Android 1 | iOS 2 = 3.
    EXPECT_EQ(item.excludePlatform, static_cast<PlatformOption>(3));
    EXPECT_FALSE(IsIncludedOn(item, PlatformOption::iOS));
    // Nothing is 0 and shares no bit with any exclusion, so the item counts as included.
    EXPECT_TRUE(IsIncludedOn(item, PlatformOption::Nothing));
    // SizeDelta 1 | Pivot 64 = 65. The pivot is flagged although the text gives no pivot value, so
    // the default of 0.5, 0.5 checked below is what the placement holds.
    EXPECT_EQ(item.defaultTransformDatas.rectTransformFlag, static_cast<RectTransformFlag>(65));
    EXPECT_EQ(item.defaultTransformDatas.rectTransformData.sizeDelta, (engine::Vector2{10, 20}));
    EXPECT_EQ(item.defaultTransformDatas.rectTransformData.pivot, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(item.overrideDatas[0].Value.s_Type, PropertyOverride::S_Type::_color);
}

// Each case holds a single mistake and the whole message it must give: file, path to the field
// with list indexes counted from 0, then the reason. A mistake in the top value itself is reported
// as (root), and text that does not parse has no path at all.
TEST(ViewSystemConfigReaderTest, ErrorsNameFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"viewPages": [{"viewPage": {"name": "A", "viewPageItems": [{"TweenTime": "x"}]}}]})",
         "pages.json: viewPages[0].viewPage.viewPageItems[0].TweenTime: expected a number"},
        {R"({"viewPages": [{"viewPage": {"name": "A", "viewPageType": 5}}]})",
         "pages.json: viewPages[0].viewPage.viewPageType: value 5 is not one of the allowed values"},
        {R"({"viewPages": [{"viewPage": {"name": "A"}}, {"viewPage": {"name": "A"}}]})",
         "pages.json: viewPages[1].viewPage.name: duplicate view page name \"A\""},
        {R"({"viewStates": [{"viewState": {"name": "S"}}, {"viewState": {"name": "S"}}]})",
         "pages.json: viewStates[1].viewState.name: duplicate view state name \"S\""},
        {R"({"viewStates": [{"nodePosition": [1]}]})", "pages.json: viewStates[0].nodePosition: expected 2 numbers"},
        {R"([1])", "pages.json: (root): expected an object"},
        {R"({)", "pages.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            ViewSystemConfigReader::Parse(c.json, "pages.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ViewSystemConfigError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The transforms are compared by address, which proves that the very member of the item is
// returned and not an equal copy; all of them hold equal default values here.
TEST(ViewSystemSaveDataTest, BreakpointPlacementAndOffsets) {
    ViewPageItem item;
    item.breakPointViewElementTransforms.resize(2);
    item.breakPointViewElementTransforms[0].breakPointName = "A";
    item.breakPointViewElementTransforms[1].breakPointName = "B";
    std::map<std::string, bool> states{{"A", true}, {"B", true}};
    EXPECT_EQ(&item.GetCurrentViewElementTransform(&states), &item.breakPointViewElementTransforms[0].transformData);
    states["A"] = false;
    EXPECT_EQ(&item.GetCurrentViewElementTransform(&states), &item.breakPointViewElementTransforms[1].transformData);
    // With no breakpoint known, and equally with no map at all, the default placement is the
    // answer.
    states.clear();
    EXPECT_EQ(&item.GetCurrentViewElementTransform(&states), &item.defaultTransformDatas);
    EXPECT_EQ(&item.GetCurrentViewElementTransform(nullptr), &item.defaultTransformDatas);

    ViewSystemRectTransformData d;
    // With the default size of 100 x 100 at position 0, 0 this pivot gives the corners (-25, -50)
    // and (75, 50). Moving the lower one to (-10, -70) makes the size 85 x 120 and the position
    // (11.25, -10), and the upper corner stays at (75, 50). These values are exact in binary, so
    // plain equality works.
    d.pivot = {0.25f, 0.5f};
    engine::Vector2 max = d.offsetMax();
    d.SetOffsetMin({-10.f, -70.f});
    EXPECT_EQ(d.offsetMin(), (engine::Vector2{-10.f, -70.f}));
    EXPECT_EQ(d.offsetMax(), max);

    ViewSystemBaseSetting s;
    for (auto [in, want] : {std::pair{1.5f, 1.f}, {3.f, 1.f}, {-2.f, 0.f}, {0.4f, 0.4f}}) {
        s._maxWaitingTime = in;
        EXPECT_EQ(s.MaxWaitingTime(), want);
    }
}

// Page files beside the main configuration add their states and pages; a name used twice across files is refused.
TEST(ViewSystemConfigReaderTest, LoadJoinsThePageFilesBesideTheMainOne) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pages-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Load reads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    write("Pages.json", R"({"globalSetting": {"ViewControllerObjectPath": "VC"},
                          "viewPages": [{"viewPage": {"name": "Home"}}]})");
    write("Lobby.json", R"({"viewStates": [{"viewState": {"name": "Bar"}}], "viewPages": [{"viewPage": {"name": "List"}}]})");
    auto data = ViewSystemConfigReader::Load((dir / "Pages.json").string());
    EXPECT_EQ(data.globalSetting.ViewControllerObjectPath, "VC");
    // The main file's page comes first and the one from Lobby.json is appended, hence List at
    // index 1.
    ASSERT_EQ(data.viewPages.size(), 2u);
    EXPECT_EQ(data.viewPages[1].viewPage->name, "List");
    ASSERT_EQ(data.viewStates.size(), 1u);

    // Home is already in Pages.json, so loading the same folder again must now fail. Only part of
    // the message is compared, leaving open which file it names.
    write("More.json", R"({"viewPages": [{"viewPage": {"name": "Home"}}]})");
    try {
        ViewSystemConfigReader::Load((dir / "Pages.json").string());
        ADD_FAILURE() << "a repeated page name was accepted";
    } catch (const ViewSystemConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("duplicate view page name \"Home\""), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ZelkorGames::ViewSystem
