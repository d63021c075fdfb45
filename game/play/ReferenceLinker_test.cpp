/*
 * Checks a linker on a "Panel" object with two children, of which a alone starts with a
 * SpriteRenderer. The tests cover edits to the pair list, the cached miss, and component lookups
 * with the cache off and on. Every test gets a new linker with empty caches, but within a test the
 * order of lookups matters, because earlier answers stick.
 */
#include "game/play/ReferenceLinker.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class ReferenceLinkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = world.CreateGameObject("Panel");
        linker = owner->AddComponent<ReferenceLinker>();
        a = world.CreateGameObject("a", owner->transform());
        b = world.CreateGameObject("b", owner->transform());
        a->AddComponent<engine::SpriteRenderer>();
    }
    engine::World world;
    engine::GameObject* owner = nullptr;
    engine::GameObject* a = nullptr;
    engine::GameObject* b = nullptr;
    ReferenceLinker* linker = nullptr;
};

using Dict = ReferenceLinker::ArrayDictionary;

}  // namespace

TEST_F(ReferenceLinkerTest, ArrayDictionarySetOverwritesInPlaceAppendsNewKeysAndRemoveDropsEveryMatch) {
    auto& data = linker->data;
    Dict::Set(data, "title", a);
    Dict::Set(data, "button", b);
    Dict::Set(data, "title", b);  // in place
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].key, "title");
    EXPECT_EQ(data[0].value.get(), b);
    EXPECT_EQ(Dict::GetKeyLoc(data, "button"), 1);
    EXPECT_EQ(Dict::GetKeyLoc(data, "none"), -1);
    // Pushed directly, since Set would overwrite the existing "title" and never make a duplicate.
    data.push_back({"title", engine::Ref<engine::GameObject>(a)});
    EXPECT_EQ(linker->Get("title"), b);  // the first of two
    EXPECT_TRUE(Dict::Remove(data, "title"));
    // Of three pairs, both "title" ones go and "button" stays.
    EXPECT_EQ(data.size(), 1u);
    EXPECT_FALSE(Dict::Remove(data, "title"));
    // Has reads the list and not the cache, so it is false although Get has already cached b for
    // this key.
    EXPECT_FALSE(linker->Has("title"));
    EXPECT_TRUE(linker->Has("button"));
}

TEST_F(ReferenceLinkerTest, AMissingKeyIsReportedOnceAndStaysNone) {
    engine::LogCapture log;
    EXPECT_EQ(linker->Get("later"), nullptr);
    // The operator forwards to Get and shares its cached miss, which keeps the error count at 1.
    EXPECT_EQ((*linker)["later"], nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "later"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Panel"));
    // Added after the failed lookup: the cached none holds.
    Dict::Set(linker->data, "later", a);
    EXPECT_EQ(linker->Get("later"), nullptr);
    EXPECT_TRUE(linker->Has("later"));
}

TEST_F(ReferenceLinkerTest, ComponentLookupsWithAndWithoutTheCache) {
    Dict::Set(linker->data, "icon", a);
    Dict::Set(linker->data, "plain", b);
    // The uncached pass goes first and leaves the component cache unfilled, so the cached pass
    // still makes, and reports, one real lookup of its own.
    for (bool cached : {false, true}) {
        linker->useCache = cached;
        // A new capture for each pass keeps the errors of one out of the other's count.
        engine::LogCapture log;
        EXPECT_EQ(linker->Get<engine::SpriteRenderer>("icon"), a->GetComponent<engine::SpriteRenderer>()) << cached;
        EXPECT_EQ(linker->Get<engine::SpriteRenderer>("plain"), nullptr) << cached;
        EXPECT_EQ(linker->Get<engine::SpriteRenderer>("plain"), nullptr) << cached;
        const std::string error = "Can not get Component with key(plain) in [Panel].";
        // Uncached, every lookup reports; cached, the none is kept after the first.
        const std::vector<std::string> expected =
            cached ? std::vector<std::string>{error} : std::vector<std::string>{error, error};
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), expected);
    }
    // A component added later is not seen through the cached none.
    b->AddComponent<engine::SpriteRenderer>();
    // useCache is still true from the last pass, so the none stored there answers.
    EXPECT_EQ(linker->Get<engine::SpriteRenderer>("plain"), nullptr);
    linker->useCache = false;
    // The flag is read on each call: turning it off goes past the stored none without erasing it.
    EXPECT_EQ(linker->Get<engine::SpriteRenderer>("plain"), b->GetComponent<engine::SpriteRenderer>());
}
