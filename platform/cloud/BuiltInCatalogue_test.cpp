// The built-in catalogue under assets/songs, read the way the game reads it: through the directory store at
// the addresses the URL builders give. Checks the catalogue's shapes, that every file it names is there, and
// that every sheet row sits on its song's sixteenth-note grid and inside the audio.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <map>
#include <set>
#include <sstream>

#include "platform/cloud/DirectoryCloudStorage.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/testing/PollStorage.h"

namespace platform::cloud {
namespace {

using nlohmann::json;

struct Row {
    long time, type, pathStat, change;
};

// An empty cell is -1, and so is the lone "\r" that a CRLF line end leaves in an empty last
// column. Text that is no number becomes 0, which drops a heading row in ReadRows and fails the
// type and change checks of the sheet test.
long Cell(const std::string& text) {
    if (text.empty() || text == "\r") return -1;
    try {
        return std::stol(text);
    } catch (...) {
        return 0;
    }
}

// getline gives no cell after a final comma, so short lines are padded with empty cells: "500,1"
// reads as {500, 1, -1, -1}. Rows whose time is below 1 are left out, which covers headings and
// blank lines.
std::vector<Row> ReadRows(const std::string& csv) {
    std::vector<Row> rows;
    std::stringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ',')) cells.push_back(cell);
        while (cells.size() < 4) cells.emplace_back();
        const Row row{Cell(cells[0]), Cell(cells[1]), Cell(cells[2]), Cell(cells[3])};
        if (row.time >= 1) rows.push_back(row);
    }
    return rows;
}

// 'Song_[songname]_[difficulty]@[bpm].csv' with a name of letters and digits and a whole bpm.
struct SheetName {
    std::string song, difficulty;
    int bpm = 0;
};

std::optional<SheetName> ParseSheetName(const std::string& path) {
    const auto at = path.find('@');
    const auto under = path.rfind('_', at);
    if (!path.starts_with("Song_") || !path.ends_with(".csv") || at == std::string::npos || under < 5) return std::nullopt;
    SheetName n{path.substr(5, under - 5), path.substr(under + 1, at - under - 1), 0};
    const std::string bpm = path.substr(at + 1, path.size() - 4 - at - 1);
    if (n.song.empty() || bpm.empty()) return std::nullopt;
    for (char c : n.song) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    }
    for (char c : bpm) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    n.bpm = std::stoi(bpm);
    return n;
}

class BuiltInCatalogueTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, since gtest's fatal macros work only in functions returning void.
    // After a failed request the text still goes back to the caller.
    std::string Fetch(const std::string& url) {
        auto request = storage_.Get(url);
        testing::PollUntilDone(storage_, *request);
        EXPECT_EQ(request->result(), engine::WebResult::Success) << url << ": " << request->error();
        return request->text();
    }

    // The length comes from the audio file itself; a missing or unreadable file gives 0, which
    // fails the callers' length checks. A frame holds one sample of each channel, so 4410000
    // frames at 44100 are 100 s, mono or stereo.
    double AudioSeconds(const std::string& audioPath) {
        const auto file = storage_.ResolveObject("SongData/Android_Songs/" + audioPath);
        if (!file) return 0;
        // libsndfile wants the format field zero when a file is opened for reading.
        SF_INFO info{};
        SNDFILE* sf = sf_open(file->c_str(), SFM_READ, &info);
        if (!sf) return 0;
        sf_close(sf);
        return static_cast<double>(info.frames) / info.samplerate;
    }

    CloudStorageSettings settings_;
    // Built from settings_, which must stay declared above it; urls_ takes the same settings.
    DirectoryCloudStorage storage_{settings_, std::string(TUNEWAY_SOURCE_ASSETS) + "/songs"};
    CloudStorageUrls urls_{settings_};
};

TEST_F(BuiltInCatalogueTest, ListsAtLeastFourSongsOfDifferentTempo) {
    const json meta = json::parse(Fetch(urls_.GetJsonFileUrl("SongMetaData.json") + std::string(CloudStorageUrls::MediaQuery)));
    ASSERT_TRUE(meta.is_array());
    ASSERT_GE(meta.size(), 4u);
    const std::set<std::string> keys{"id", "title", "author", "previewTime", "bpm", "imagePath", "audioPath", "isHot"};
    std::set<double> tempos;
    for (const json& m : meta) {
        std::set<std::string> seen;
        for (const auto& [key, value] : m.items()) seen.insert(key);
        EXPECT_EQ(seen, keys);
        EXPECT_TRUE(m.at("bpm").is_number() && m.at("previewTime").is_number() && m.at("isHot").is_boolean());
        tempos.insert(m.at("bpm").get<double>());

        const double seconds = AudioSeconds(m.at("audioPath"));
        EXPECT_GE(seconds, 60.0) << m.at("id");
        EXPECT_LE(seconds, 150.0) << m.at("id");
        // The preview must start more than 10 s before the end: in a 90 s song, before second 80.
        EXPECT_LT(m.at("previewTime").get<double>(), seconds - 10.0);
        EXPECT_EQ(Fetch(urls_.GetAudioOrImageFileUrl(m.at("audioPath").get<std::string>())).substr(0, 4), "OggS");
        EXPECT_EQ(Fetch(urls_.GetAudioOrImageFileUrl(m.at("imagePath").get<std::string>())).substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
    // A set keeps equal values once, so a shared tempo makes it smaller than the list. It is
    // sorted too: begin is the slowest tempo, rbegin the fastest.
    EXPECT_EQ(tempos.size(), meta.size());
    EXPECT_LE(*tempos.begin(), 80.0);
    EXPECT_GT(*tempos.rbegin(), 128.0);
}

TEST_F(BuiltInCatalogueTest, EverySongHasThreeSheetsOnItsBeatGrid) {
    const json meta = json::parse(Fetch(urls_.GetJsonFileUrl("SongMetaData.json") + std::string(CloudStorageUrls::MediaQuery)));
    json list = json::parse(Fetch(urls_.GetJsonFileUrl("SongList.json") + std::string(CloudStorageUrls::MediaQuery)));
    // The default song is the package's built-in song: the catalogue asset lists its sheets, the store keeps them.
    std::ifstream catalogue(std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/SongSaveDataManager.json");
    const json asset = json::parse(catalogue);
    for (const json& entry : asset.at("fields").at("builtSongData")) list.push_back(entry);
    std::map<std::string, json> byId;
    for (const json& m : meta) byId[m.at("id")] = m;

    const std::set<std::string> keys{"songId", "metaDataId", "sheetPath", "isUnlockByDefault", "difficulty"};
    const char* names[] = {"Easy", "Normal", "Hard"};
    std::map<std::string, std::vector<std::size_t>> normalCounts;  // by song, in difficulty order
    std::set<std::string> songIds;
    for (const json& entry : list) {
        std::set<std::string> seen;
        for (const auto& [key, value] : entry.items()) seen.insert(key);
        EXPECT_EQ(seen, keys);
        EXPECT_TRUE(songIds.insert(entry.at("songId")).second) << "repeated " << entry.at("songId");
        ASSERT_TRUE(byId.count(entry.at("metaDataId"))) << entry.at("songId");
        // operator[] would add an empty entry for an unknown id. The ASSERT above rules that out,
        // which also keeps byId.size() right for the totals at the end.
        const json& song = byId[entry.at("metaDataId")];
        const int difficulty = entry.at("difficulty");
        ASSERT_GE(difficulty, 0);
        ASSERT_LE(difficulty, 2);

        const std::string path = entry.at("sheetPath");
        const auto name = ParseSheetName(path);
        ASSERT_TRUE(name) << path;
        EXPECT_EQ(name->song, song.at("id")) << path;
        EXPECT_EQ(name->difficulty, names[difficulty]) << path;
        const double bpm = song.at("bpm");
        EXPECT_EQ(name->bpm, bpm) << path;

        const std::string csv = Fetch(urls_.GetSheetFileUrl(path) + std::string(CloudStorageUrls::MediaQuery));
        // The same address without the query answers with the metadata, whose hash must match the
        // content just fetched.
        EXPECT_EQ(json::parse(Fetch(urls_.GetSheetFileUrl(path))).at("md5Hash"), Md5Base64(csv));

        const auto rows = ReadRows(csv);
        // At 120 bpm a beat is 500 ms and a sixteenth 125 ms. A row at 376 is nearest to step 3,
        // at 375, and its distance of 1 ms just passes; the tolerance leaves room for times
        // rounded to whole milliseconds.
        const double sixteenth = 60000.0 / bpm / 4.0;
        const double endMs = AudioSeconds(song.at("audioPath")) * 1000.0;
        std::size_t normals = 0;
        // The far-off start values keep the first normal note from counting as a gap: at 2000 the
        // difference is 102000, above the starting 100000.
        long lastNote = 0, lastNormal = -100000, shortestGap = 100000;
        int openRoad = 0;
        for (const Row& row : rows) {
            const double onGrid = std::fabs(row.time - std::round(row.time / sixteenth) * sixteenth);
            EXPECT_LE(onGrid, 1.0) << path << " row at " << row.time;
            EXPECT_TRUE(row.type == -1 || (row.type >= 1 && row.type <= 3)) << path << " row at " << row.time;
            EXPECT_TRUE(row.change == -1 || (row.change >= 1 && row.change <= 4)) << path;
            if (row.type == 1) {
                ++normals;
                shortestGap = std::min(shortestGap, row.time - lastNormal);
                lastNormal = row.time;
            }
            if (row.type == 3) {
                // Roads open with a start, close with an end, and hold only middles between.
                EXPECT_EQ(row.pathStat == 1, openRoad == 0) << path << " road node at " << row.time;
                // Only 3 closes the road; a start or a middle leaves it open. Rows 1, 2, 3 pass; a
                // 2 or 3 with no road open fails the check above, and so does a 1 inside one.
                openRoad = row.pathStat == 3 ? 0 : 1;
            }
            if (row.type == 1 && openRoad) ADD_FAILURE() << path << " normal note on a road at " << row.time;
            // Rows with type -1 carry no note and do not move the end of the play.
            if (row.type >= 1) lastNote = row.time;
        }
        EXPECT_EQ(openRoad, 0) << path << " road left open";
        EXPECT_GT(normals, 0u) << path;
        // The play ends 4.9 s after the last note, so the music must still be there.
        EXPECT_LE(lastNote + 4900, endMs) << path;
        EXPECT_GE(shortestGap, difficulty == 0 ? 600 : 150) << path;
        auto& counts = normalCounts[song.at("id")];
        // New entries are filled with 0, so a song without a Normal or a Hard sheet fails the
        // rising counts below.
        counts.resize(3);
        counts[difficulty] = normals;
    }
    // The keys are ids found in byId, so equal sizes mean that every song of the metadata had a
    // sheet.
    EXPECT_EQ(normalCounts.size(), byId.size());
    for (const auto& [id, counts] : normalCounts) {
        EXPECT_LT(counts[0], counts[1]) << id;
        EXPECT_LT(counts[1], counts[2]) << id;
    }
    EXPECT_EQ(list.size(), 3 * byId.size());
}

}  // namespace
}  // namespace platform::cloud
