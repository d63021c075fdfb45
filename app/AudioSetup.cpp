/*
 * Opens the run's audio engine and makes it the main one. A windowed run tries the SDL device
 * first; if that doesn't start, or the run is headless, a null device takes over. Its blocks can
 * go to a WAV file through a sink set before the engine starts. Every path also sets the
 * process-wide decode-on-first-use switch of AudioClip.
 */
#include "app/AudioSetup.h"

#include <sndfile.h>

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace {

// The file the null device's blocks go to; closed (and its header completed) with the device.
class CaptureFile {
public:
    CaptureFile(const std::string& path, int sampleRate) {
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = sampleRate;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        file_ = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file_) throw std::runtime_error("cannot write the audio capture " + path + ": " + sf_strerror(nullptr));
        // Clipped rather than wrapped when the mix goes over full scale.
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    ~CaptureFile() { sf_close(file_); }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;
    // `frames` counts left/right pairs, so 480 frames read 960 floats from `stereo`.
    void Write(const float* stereo, int frames) { sf_writef_float(file_, stereo, frames); }

private:
    SNDFILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<engine::audio::AudioEngine> OpenAudio(bool headless, const std::string& captureFile, bool unheard) {
    using namespace engine::audio;
    std::string error;
    AudioClip::SetDecodeOnFirstUse(false);
    if (!headless) {
        auto sdl = std::make_unique<AudioEngine>(std::make_unique<SdlAudioDevice>());
        if (sdl->Start(error)) {
            AudioEngine::SetMain(sdl.get());
            return sdl;
        }
        engine::Log::Warning("Audio output unavailable (" + error + "); playing silently");
    }
    auto device = std::make_unique<NullAudioDevice>();
    if (!captureFile.empty()) {
        auto file = std::make_shared<CaptureFile>(captureFile, device->sampleRate());
        // The lambda shares ownership of the file, which therefore stays open until the last copy
        // of the sink is gone.
        device->SetSink([file](const float* stereo, int frames) { file->Write(stereo, frames); });
    }
    // False only for a headless, unheard run without a capture; a windowed run that fell back to
    // this device still counts as heard.
    const bool heard = !(headless && unheard && captureFile.empty());
    device->SetHeard(heard);
    AudioClip::SetDecodeOnFirstUse(!heard);
    auto null = std::make_unique<AudioEngine>(std::move(device));
    null->Start(error);
    AudioEngine::SetMain(null.get());
    return null;
}
