/*
 * Compiles the body of stb_image_write: the define must come before the first include of that
 * header, which the fixture header already pulls in, and in one source file only, or the linker
 * meets duplicate symbols.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "game/songs/testing/SongsFixture.h"

#include "engine/audio/testing/ToneFiles.h"
#include <stb_image_write.h>

namespace songs_testing {

std::string PngBytes(int w, int h, unsigned char red) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = red;
        pixels[i + 1] = 10;
        pixels[i + 2] = 20;
        pixels[i + 3] = 255;
    }
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &bytes, w, h, 4, pixels.data(), w * 4);
    return bytes;
}

std::string ToneBytes(double seconds) {
    engine::audio::testing::TempDir dir;
    const std::string path = dir.File("tone.wav");
    if (!engine::audio::testing::WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds, 1, 8000)) return {};
    // A tone that cannot be written or read back gives an empty string.
    return SongFiles::ReadAll(path).value_or("");
}

}  // namespace songs_testing
