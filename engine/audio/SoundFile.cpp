#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace engine::audio {
namespace {

// libsndfile opens a PCM container whose data chunk runs past the end of the file and quietly shortens it;
// its log then carries a line such as "data : 192000 (should be 95978)". Streamed writers leave 0 or
// 0xFFFFFFFF there on purpose, so those sizes are not a cut.
bool HeaderPromisesMore(SNDFILE* file) {
    std::vector<char> log(8192, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    std::istringstream lines(log.data());
    std::string line;
    while (std::getline(lines, line)) {
        unsigned long long declared = 0, actual = 0;
        char chunk[8] = {};
        if (std::sscanf(line.c_str(), " %4s : %llu (should be %llu)", chunk, &declared, &actual) != 3) continue;
        const std::string name = chunk;
        if (name != "data" && name != "SSND") continue;
        if (declared == 0 || declared >= 0xFFFFFFFFull) continue;
        if (declared > actual) return true;
    }
    return false;
}

// What a file the decoder refused looks like: empty, the start of a sound format (so cut short or damaged),
// or something else altogether. libsndfile's own text for all three is the same misleading one.
std::string DescribeRefusedFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "Not an audio file: " + path + " (it is not a regular file)";
    if (std::filesystem::file_size(path, ec) == 0) return "The audio file is empty: " + path;
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    const std::string_view start(head, static_cast<std::size_t>(in.gcount()));
    const bool soundFormat = start.starts_with("OggS") || start.starts_with("RIFF") || start.starts_with("fLaC") ||
                             start.starts_with("FORM") || start.starts_with("ID3") ||
                             (start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
                              (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0);
    if (soundFormat) return SoundFile::CutShortMessage(path) + " (or damaged: its start is a sound format the rest doesn't follow)";
    if (!in && in.gcount() == 0) return "The audio file can't be read: " + path;
    return "Not an audio file: " + path + " (its content is no sound format the game reads)";
}

}  // namespace

std::string SoundFile::CutShortMessage(const std::string& path) { return "Audio file is cut short: " + path; }

std::unique_ptr<SoundFile> SoundFile::Open(const std::string& path, std::string& error) {
    SF_INFO sf{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sf);
    if (!file) {
        error = DescribeRefusedFile(path);
        return nullptr;
    }
    if (sf.channels < 1 || sf.samplerate < 1000 || sf.samplerate > 768000) {
        sf_close(file);
        error = "Not an audio file: " + path + " (unsupported channel count or sample rate)";
        return nullptr;
    }
    // An Ogg stream without its end page has no known length: the file was cut.
    if (sf.frames < 0 || sf.frames == SF_COUNT_MAX || HeaderPromisesMore(file)) {
        sf_close(file);
        error = CutShortMessage(path);
        return nullptr;
    }
    SoundInfo info;
    info.channels = sf.channels;
    info.sampleRate = sf.samplerate;
    info.frames = sf.frames;
    info.estimatedLength = (sf.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    return std::unique_ptr<SoundFile>(new SoundFile(file, info));
}

SoundFile::~SoundFile() { sf_close(file_); }

std::int64_t SoundFile::Read(float* interleaved, std::int64_t frames) {
    const sf_count_t n = sf_readf_float(file_, interleaved, frames);
    return n > 0 ? n : 0;
}

bool SoundFile::Seek(std::int64_t frame) { return sf_seek(file_, frame, SEEK_SET) >= 0; }

bool SoundFile::failed() const { return sf_error(file_) != SF_ERR_NO_ERROR; }

bool SoundFile::IsShort(std::int64_t framesRead) const {
    if (info_.estimatedLength) return framesRead < info_.frames - info_.frames / 50 - 1152;
    return framesRead < info_.frames;
}

}  // namespace engine::audio
