/*
 * Exercises id and index queries over a group, over raw pointers and over a group loaded from
 * files, then the editing marks in the type registry. MakeGroup supplies a fixed mix of a unique
 * id, a duplicate id, a null and an entry of another type, which between them reach the different
 * query outcomes. The loading test writes its own asset files into a temporary directory and
 * points the asset path there while it runs.
 */
#include "framework/Utility/QueryableData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "framework/Utility/DataEditorAttributes.h"
#include "framework/Utility/ReflectionUtility.h"

namespace {

// A minimal entry whose value tells apart two entries with the same id.
class Entry : public engine::CloneableAsset<Entry, QueryableData> {
public:
    Entry() = default;
    Entry(std::string id, int value) : id(std::move(id)), value(value) {}
    std::string GetID() const override { return id; }
    void FromJson(const nlohmann::json& fields) override {
        // A field absent from the JSON keeps its present value, as the member itself is the
        // default.
        id = fields.value("id", id);
        value = fields.value("value", value);
    }
    std::string id;
    int value = 0;
};

// A valid entry that is not an Entry, used to provoke std::bad_cast.
class OtherEntry : public engine::CloneableAsset<OtherEntry, QueryableData> {
public:
    std::string GetID() const override { return "other"; }
};

// The tests rely on this order: index 0 is "a", 1 and 3 are "dup" with values 2 and 3, 2 is null
// and 4 is the OtherEntry.
QueryableGroup MakeGroup() {
    QueryableGroup g;
    g.title = "Coins";
    g.data.push_back(std::make_unique<Entry>("a", 1));
    g.data.push_back(std::make_unique<Entry>("dup", 2));
    g.data.push_back(nullptr);
    g.data.push_back(std::make_unique<Entry>("dup", 3));
    g.data.push_back(std::make_unique<OtherEntry>());
    return g;
}

TEST(QueryableData, QueriesByIdAndIndex) {
    const QueryableGroup g = MakeGroup();
    EXPECT_EQ(g.GetID(), "Coins");
    EXPECT_EQ(QueryableDataExtensions::QueryByID<Entry>(g, "a")->value, 1);
    EXPECT_EQ(g["a"], g.data[0].get());
    // The null at index 2 is counted, so index 3 is the second "dup".
    EXPECT_EQ(QueryableDataExtensions::GetDataAt<Entry>(g, 3)->value, 3);
    EXPECT_EQ(QueryableDataExtensions::GetDataAt<Entry>(g, 2), nullptr);  // none stays none
    // Five entries make 4 the last valid index; 5 is the first one past the end.
    EXPECT_THROW(QueryableDataExtensions::GetDataAt<Entry>(g, 5), std::out_of_range);
    EXPECT_THROW(QueryableDataExtensions::GetDataAt<Entry>(g, -1), std::out_of_range);
    EXPECT_THROW(QueryableDataExtensions::GetDataAt<Entry>(g, 4), std::bad_cast);
    // The id has exactly one match, so the query succeeds and it is the cast to Entry that throws.
    // A wrong type is thus told apart from a missing id, which gives null.
    EXPECT_THROW(QueryableDataExtensions::QueryByID<Entry>(g, "other"), std::bad_cast);

    Entry* found = nullptr;
    EXPECT_TRUE(QueryableDataExtensions::TryQueryByID(g, "dup", found));  // the first of two
    EXPECT_EQ(found->value, 2);
    // `found` still points to the "dup" entry here, so the null check below proves that a failed
    // query clears it.
    EXPECT_FALSE(QueryableDataExtensions::TryQueryByID(g, "A", found));  // ids are case-sensitive
    EXPECT_EQ(found, nullptr);

    // Raw pointers take the other branch of the element access than the owning pointers above; the
    // null entry comes along and must be skipped.
    std::vector<IQueryableData*> entries;
    for (const auto& e : g) entries.push_back(e.get());
    EXPECT_EQ(entries.size(), 5u);
    EXPECT_EQ(QueryableDataExtensions::QueryByID<Entry>(entries, "a")->value, 1);
}

TEST(QueryableData, QueryWithoutASingleMatchLogsAndGivesNone) {
    const QueryableGroup g = MakeGroup();
    engine::LogCapture log;
    EXPECT_EQ(g.QueryByID("dup"), nullptr);
    EXPECT_EQ(g["missing"], nullptr);
    // One error for the duplicate id and one for the unknown id, both with the same text.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>(2, "Query result is null. Maybe the id is duplicate, or the result is null.")));
}

TEST(QueryableData, GroupsReadFromDataAssetsAndCopyTheirEntries) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("queryable_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    auto write = [&](const std::string& name, const nlohmann::json& j) { std::ofstream(dir / "resources" / (name + ".json")) << j.dump(); };
    write("Gold", {{"type", "QueryTestEntry"}, {"fields", {{"id", "gold"}, {"value", 5}}}});
    write("Coins", {{"type", "QueryableGroup"},
                    {"fields", {{"title", "Coins"}, {"description", "all coins"}, {"data", {"Gold", nullptr}}}}});
    write("Broken", {{"type", "QueryableGroup"}, {"fields", {{"data", {"Missing"}}}}});
    // The assets directory is process-wide, so the old value is kept to be put back at the end.
    const std::string savedAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(dir.string());
    // Both types must be registered before the load, since the files refer to them by name.
    RegisterQueryableDataTypes();
    engine::AssetDatabase::RegisterType<Entry>("QueryTestEntry");

    auto group = engine::AssetDatabase::LoadResource<QueryableGroup>("Coins");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->description, "all coins");
    ASSERT_EQ(group->data.size(), 2u);
    EXPECT_EQ(QueryableDataExtensions::QueryByID<Entry>(*group, "gold")->value, 5);
    EXPECT_EQ(group->data[1], nullptr);
    // The group file itself exists; the error comes from its entry, which names no asset.
    EXPECT_THROW(engine::AssetDatabase::LoadResource<QueryableGroup>("Broken"), engine::AssetError);

    auto copy = group->Clone();
    auto& copied = dynamic_cast<QueryableGroup&>(*copy);
    ASSERT_NE(copied.data[0], nullptr);
    // Different addresses with the same id show that the entry was cloned and not shared.
    EXPECT_NE(copied.data[0].get(), group->data[0].get());
    EXPECT_EQ(copied["gold"]->GetID(), "gold");

    engine::Paths::SetAssetsDir(savedAssets);
    std::filesystem::remove_all(dir);
}

// The editing marks ride on registered members and mean nothing at run time.
TEST(QueryableData, EditorMarksOnMembers) {
    using namespace PelmarCollections::DataEditor;
    // Marked applies to the type, while With applies to the field named just before it, so "id"
    // carries the title mark and "value" the grouping mark.
    ENGINE_REFLECT_ONCE([] {
        engine::reflect::TypeRegistry::Global()
            .Register<Entry>("qtest::Entry")
            .Marked(std::make_shared<OpenWithPelmarDataEditorAttribute>(true))
            .Field("id", &Entry::id)
            .With(std::make_shared<NodeTitleAttribute>())
            .Field("value", &Entry::value)
            .With(std::make_shared<NodeGroupedElementAttribute>("Values", true, false));
    });
    const auto* type = engine::reflect::TypeRegistry::Global().Find("qtest::Entry");
    auto* open = dynamic_cast<const OpenWithPelmarDataEditorAttribute*>(type->attributes().at(0).get());
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->openWithDataEditor());
    std::vector<const engine::reflect::MemberInfo*> members;
    // Taken by reference, as the address of a loop copy would be useless after the iteration.
    for (const auto& m : type->members()) members.push_back(&m);
    auto titles = ZelkorGames::ReflectionUtility::FilterWithAttribute<NodeTitleAttribute>(members);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->name, "id");
}

}  // namespace
