// The screens of a play, end to end: a play past the first two with misses is offered a continue (the
// simulated advert answers), its result page pays the coins once, and the stored coins grow by what the
// play won.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/testing/RunProgram.h"
#include "engine/core/PlayerPrefs.h"
#include "meta/economy/Currency.h"

namespace {

using app_testing::Launch;
using app_testing::RunResult;

std::string TempDir(const std::string& name) { return app_testing::TempDir("tuneway_screens_", name); }

// The stored coins of a data folder.
int StoredCoins(const std::string& dataDir) {
    engine::PlayerPrefs::UseDataFolder(dataDir);
    int coins = engine::PlayerPrefs::GetInt(Currency::kStoredAmountKey, 0);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
    return coins;
}

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(PlayScreensTest, AMissedPlayContinuesAndItsResultPaysTheCoinsOnce) {
    const std::string data = TempDir("coins");
    // The first two plays of an installation show no result sequence and pay nothing.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(Launch("--headless --song SignalBloom --data-dir " + data).code, 0);
    const int before = StoredCoins(data);

    const std::string file = data + "/result.json";
    RunResult r = Launch("--headless --song NeonRush --difficulty Hard --accuracy 0.8 --seed 7 --result-json " + file + " --data-dir " + data);
    ASSERT_EQ(r.code, 0) << r.output;
    // The continue offer, answered by the simulated network.
    EXPECT_NE(r.output.find("(Revive) -> Success"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("show_Revive"), std::string::npos);

    // The result page paid once, by the payout's rule on this play's figures.
    const std::string tag = "[Result] Paid ";
    const auto at = r.output.find(tag);
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    int payout = 0, sodas = 0, score = 0;
    float hitRate = 0.f;
    ASSERT_EQ(std::sscanf(line.c_str(), "[Result] Paid %d coins (Result_Coin): hit rate %f, %d sodas, score %d", &payout, &hitRate,
                          &sodas, &score),
              4)
        << line;
    const bool fullCombo = line.find("full combo") != std::string::npos;
    EXPECT_EQ(Count(r.output, "(Result_Coin)"), 1);
    const int sum = static_cast<int>(std::ceil(hitRate * 10.f)) + sodas + static_cast<int>(std::ceil(score / 10000.f)) + (fullCombo ? 10 : 0);
    EXPECT_EQ(payout, static_cast<int>(std::ceil(2.f * static_cast<float>(sum))));  // Hard: twice
    // The page ended through its own leave button, shown at the end of its sequence.
    EXPECT_NE(r.output.find("click_home"), std::string::npos) << r.output;
    // Left with its doubling not taken, the result asks for the doubling's advert; the simulated network's
    // answers it and the payout is paid a second time, once, before the run ends.
    EXPECT_EQ(Count(r.output, "(Reward_Result_Double)"), 1) << r.output;

    // The stored coins grew by what the play won: the sodas of the road, the payout and its doubling.
    auto result = nlohmann::json::parse(std::ifstream(file));
    const int won = result.at("coinsWon").get<int>();
    EXPECT_EQ(won, sodas + 2 * payout);
    EXPECT_EQ(StoredCoins(data), before + won);
    std::filesystem::remove_all(data);
}
