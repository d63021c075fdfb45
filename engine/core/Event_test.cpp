/*
 * Checks that handlers stop with their Connection, that changes made during an invoke respect its
 * snapshot, and that Reactive skips equal values.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace engine;

TEST(EventTest, ConnectionsEndWithTheirHandlesAndChangesDuringInvokeApplyNextTime) {
    Event<int> event;
    std::vector<std::string> calls;
    std::optional<Connection> second;
    Connection first = event.Connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.reset();  // removed during the invoke: must not run any more
        // Release keeps this handler connected; otherwise the temporary Connection would
        // disconnect it at once.
        if (v == 1) event.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); }).Release();
    });
    // Connected after the first handler, so it is still waiting in the snapshot when that handler
    // resets it.
    second.emplace(event.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); }));
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    {
        Connection scoped = event.Connect([&](int) { calls.push_back("scoped"); });
    }
    calls.clear();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "late 3"}));
}

TEST(EventTest, ReactiveBindsNowAndOnEveryChangeOnly) {
    Reactive<int> value(1);
    std::vector<int> seen;
    Connection c = value.Bind([&](const int& v) { seen.push_back(v); });
    value = 1;  // no change, no call
    value = 5;
    // Bind itself supplies the 1 and the later change the 5.
    EXPECT_EQ(seen, (std::vector<int>{1, 5}));
}
