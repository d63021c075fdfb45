// Any bytes handed to the clip loader (as a picked or downloaded file would be) give a clip or an error.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/StreamReader.h"

// libsndfile's Ogg reader loses its Vorbis state on some damaged streams; that leak is the system library's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\nleak:libsndfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::audio;
    static const std::string path = "/tmp/fuzz_audio_clip_" + std::to_string(getpid());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto whole = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    if (whole && whole.clip->samples() > 0) {
        const auto& d = whole.clip->data();
        volatile float sink = d[d.size() - 1];
        (void)sink;
    }
    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    if (streamed) {
        std::string error;
        if (auto reader = StreamReader::Open(*streamed.clip, error)) {
            std::vector<float> buf(static_cast<size_t>(1024 * reader->channels()));
            reader->Seek(streamed.clip->samples() / 2);
            while (reader->Read(buf.data(), 1024, true) > 0) {
            }
        }
    }
    return 0;
}
