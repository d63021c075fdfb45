/*
 * Runs the index against a plain hash map through thousands of adds and removes, and checks the
 * empty and cleared states. The helper struct owns the key texts and the index holds only their
 * positions, so each change has to update both in step. Look-ups go back into the array through a
 * callback, which lets the array reallocate freely.
 */
#include "engine/core/KeyIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The index over an array of keys that, like the store's, fills a deleted key's place with the last one.
// `hashOf` lets a test force long runs of equal or neighbouring hashes.
struct Keys {
    std::function<std::size_t(const std::string&)> hashOf = [](const std::string& k) { return KeyIndex::Hash(k); };
    std::vector<std::string> keys;
    KeyIndex index;

    std::uint32_t Find(const std::string& key) const {
        return index.Find(key, hashOf(key), [this](std::uint32_t i) -> const std::string& { return keys[i]; });
    }
    void Add(const std::string& key) {
        if (Find(key) != KeyIndex::kNone) return;
        keys.push_back(key);
        index.Insert(hashOf(key), static_cast<std::uint32_t>(keys.size() - 1));
    }
    // Order matters here: the index forgets the removed key while its slot is the one entry with
    // position `at`. Moving first would give two slots the same position, and Erase, which
    // searches a run by position alone, could take out the wrong one.
    void Remove(const std::string& key) {
        const std::uint32_t at = Find(key);
        if (at == KeyIndex::kNone) return;
        const auto last = static_cast<std::uint32_t>(keys.size() - 1);
        index.Erase(hashOf(key), at);
        if (at != last) {
            keys[at] = keys[last];
            // keys[at] is already the moved key, so this hashes the right text, while its slot
            // still holds `last`.
            index.Move(hashOf(keys[at]), last, at);
        }
        keys.pop_back();
    }
};

TEST(KeyIndexTest, AgreesWithAHashMapThroughAddsAndRemoves) {
    const struct {
        const char* name;
        // The colliding formula gives five hashes, from two below the maximum, past the overflow,
        // to 1; their home slots are the table's last three and first two at any size. The
        // neighbouring one puts three keys on each hash: k123, k124 and k125 all give 41.
        std::function<std::size_t(const std::string&)> hashOf;
    } cases[] = {
        {"real hashes", [](const std::string& k) { return KeyIndex::Hash(k); }},
        // Few distinct hashes: long runs that wrap around the table's end, and removals inside them.
        {"colliding", [](const std::string& k) { return KeyIndex::Hash(k) % 5 + ~std::size_t{0} - 2; }},
        {"neighbouring", [](const std::string& k) { return std::stoul(k.substr(1)) / 3; }},
    };
    for (const auto& c : cases) {
        Keys keys;
        keys.hashOf = c.hashOf;
        std::unordered_map<std::string, bool> model;
        // The fixed seed repeats the same steps for each hash function and on every run.
        std::mt19937 random(7);
        for (int step = 0; step < 4000; ++step) {
            const std::string key = "k" + std::to_string(random() % 300);
            if (random() % 3 == 0) {
                keys.Remove(key);
                model.erase(key);
            } else {
                keys.Add(key);
                model[key] = true;
            }
            // All 300 possible keys are probed, so a removed key that is still found shows up as
            // well as a present one that got lost.
            if (step % 97 == 0) {
                ASSERT_EQ(keys.index.size(), model.size()) << c.name;
                for (int i = 0; i < 300; ++i) {
                    const std::string probe = "k" + std::to_string(i);
                    const std::uint32_t at = keys.Find(probe);
                    ASSERT_EQ(at != KeyIndex::kNone, model.count(probe) == 1) << c.name << " " << probe;
                    if (at != KeyIndex::kNone) {
                        ASSERT_EQ(keys.keys[at], probe) << c.name;
                    }
                }
            }
        }
    }
}

TEST(KeyIndexTest, EmptyAndClearedIndexFindsNothing) {
    Keys keys;
    EXPECT_EQ(keys.Find("a"), KeyIndex::kNone);
    keys.Remove("a");
    // Reserve doubles from 16 until it has two slots per key: 1000 keys give 2048.
    keys.index.Reserve(1000);
    keys.Add("a");
    EXPECT_EQ(keys.Find("a"), 0u);
    // Only the index is cleared; the text stays in `keys`, yet without slots nothing leads to it.
    keys.index.Clear();
    EXPECT_EQ(keys.Find("a"), KeyIndex::kNone);
    EXPECT_EQ(keys.index.size(), 0u);
}

}  // namespace
}  // namespace engine
