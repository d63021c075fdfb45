// songsynth: makes the built-in songs from code. For every song it renders the audio (Ogg Vorbis), writes the
// Easy, Normal and Hard game sheets from the same arrangement, draws a cover, and then writes the catalogue
// files. The output folder holds the objects under the names the cloud file store uses, so the embedded
// directory store serves it as it is.
//
// The first song is also the package's built-in song: it is left out of the store's song list, the package
// folder (assets/BuiltInFiles) links to its files, and the song catalogue asset lists it as built in.
//
//   build/bin/songsynth [--out assets/songs] [--package assets/BuiltInFiles]
//                       [--catalogue assets/resources/SongSaveDataManager.json] [--quality 0.3]
#include <sndfile.h>
#include <stb/stb_image_write.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/songsynth/Cover.h"
#include "tools/songsynth/Sheet.h"
#include "tools/songsynth/Song.h"

namespace fs = std::filesystem;
using namespace songsynth;

namespace {

// Object folders of the store: catalogue files and sheets, and audio and covers.
constexpr const char* kDataFolder = "SongData/Android_Datas/1.0.24";
constexpr const char* kSongFolder = "SongData/Android_Songs";

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteOgg(const fs::path& path, const std::vector<float>& interleaved, double quality) {
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = kSampleRate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // The encoder takes the audio in small blocks; one huge write overruns its analysis buffer.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / 2);
    constexpr sf_count_t kBlock = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        if (sf_writef_float(file, interleaved.data() + 2 * written, n) != n) break;
        written += n;
    }
    sf_close(file);
    if (written != frames) throw std::runtime_error("short write of " + path.string());
}

void WritePng(const fs::path& path, const std::vector<unsigned char>& rgb, int size) {
    if (!stbi_write_png(path.c_str(), size, size, 3, rgb.data(), size * 3)) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The package folder links to the store's copy of a file, so the built-in song is kept once.
void LinkIntoPackage(const fs::path& package, const fs::path& file) {
    const fs::path link = package / file.filename();
    fs::remove(link);
    fs::create_symlink(fs::relative(file, package), link);
}

// Lists the built-in song in the catalogue asset, keeping every other field as it stands.
void WriteBuiltInSongs(const fs::path& catalogue, const nlohmann::ordered_json& meta, const nlohmann::ordered_json& songs) {
    std::ifstream in(catalogue);
    if (!in) throw std::runtime_error("cannot read " + catalogue.string());
    nlohmann::ordered_json asset = nlohmann::ordered_json::parse(in);
    asset["fields"]["builtSongMetaData"] = nlohmann::ordered_json::array({meta});
    asset["fields"]["builtSongData"] = songs;
    WriteText(catalogue, asset.dump(2) + "\n");
}

double FirstChorusSeconds(const SongPlan& plan, const Arrangement& a) {
    for (const Section& s : a.sections) {
        if (s.plan->crash) return s.startBeat * BeatSeconds(plan);
    }
    return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the built-in songs, their game sheets, covers and catalogue."};
    std::string out = SONGSYNTH_DEFAULT_OUT;
    std::string package = SONGSYNTH_DEFAULT_PACKAGE;
    std::string catalogue = SONGSYNTH_DEFAULT_CATALOGUE;
    double quality = 0.3;
    app.add_option("--out", out, "Folder of the store's objects");
    app.add_option("--package", package, "Folder of the package's built-in files");
    app.add_option("--catalogue", catalogue, "The song catalogue asset that lists the built-in song");
    app.add_option("--quality", quality, "Vorbis quality, 0 to 1")->check(CLI::Range(0.0, 1.0));
    CLI11_PARSE(app, argc, argv);

    try {
        const fs::path dataDir = fs::path(out) / kDataFolder;
        const fs::path songDir = fs::path(out) / kSongFolder;
        fs::create_directories(dataDir);
        fs::create_directories(songDir);
        fs::create_directories(package);
        nlohmann::ordered_json builtInMeta, builtInSongs = nlohmann::ordered_json::array();

        nlohmann::ordered_json metaList = nlohmann::ordered_json::array();
        nlohmann::ordered_json songList = nlohmann::ordered_json::array();
        const auto songs = BuiltInSongs();
        for (std::size_t index = 0; index < songs.size(); ++index) {
            const SongPlan& plan = songs[index];
            const Arrangement arrangement = Compose(plan);
            const std::string audioPath = plan.id + ".ogg";
            const std::string imagePath = plan.id + ".png";

            WriteOgg(songDir / audioPath, Render(plan, arrangement), quality);
            constexpr int kCoverSize = 256;
            WritePng(songDir / imagePath, DrawCover(plan, kCoverSize), kCoverSize);

            for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
                const auto rows = BuildSheet(plan, arrangement, d);
                const std::string sheetPath = SheetFileName(plan, d);
                WriteText(dataDir / sheetPath, SheetCsv(rows));
                // Every song's Easy sheet is open from the start, and the whole first song.
                const bool unlocked = d == Difficulty::Easy || index == 0;
                const nlohmann::ordered_json entry = {{"songId", plan.id + "_" + DifficultyName(d)},
                                                      {"metaDataId", plan.id},
                                                      {"sheetPath", sheetPath},
                                                      {"isUnlockByDefault", unlocked},
                                                      {"difficulty", static_cast<int>(d)}};
                if (index == 0) {
                    builtInSongs.push_back(entry);
                    LinkIntoPackage(package, dataDir / sheetPath);
                } else {
                    songList.push_back(entry);
                }
                std::printf("%s: %zu rows\n", sheetPath.c_str(), rows.size());
            }
            metaList.push_back({{"id", plan.id},
                                {"title", plan.title},
                                {"author", plan.author},
                                {"previewTime", std::round(FirstChorusSeconds(plan, arrangement) * 100.0) / 100.0},
                                {"bpm", static_cast<double>(plan.bpm)},
                                {"imagePath", imagePath},
                                {"audioPath", audioPath},
                                {"isHot", plan.isHot}});
            if (index == 0) {
                builtInMeta = metaList.back();
                LinkIntoPackage(package, songDir / audioPath);
                LinkIntoPackage(package, songDir / imagePath);
            }
            std::printf("%s: %.1f s at %d bpm\n", plan.id.c_str(), SongSeconds(plan, arrangement), plan.bpm);
        }
        WriteText(dataDir / "SongMetaData.json", metaList.dump(2) + "\n");
        WriteText(dataDir / "SongList.json", songList.dump(2) + "\n");
        WriteBuiltInSongs(catalogue, builtInMeta, builtInSongs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "songsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}
