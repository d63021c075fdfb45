/*
 * Reads and writes VP8 video in IVF files through libvpx, with pictures held as RGBA bytes. Both
 * readers check the file header first and then step from frame to frame by a shared byte offset;
 * one decodes each picture, the other reads just the frame tags to count the shown ones. Loading
 * from a path picks between the two, and encoding goes the opposite way, writing the same header
 * layout that the readers expect. The functions keep no state between calls, and a failure gives
 * an empty result with its reason in `error`.
 */
#include "engine/video/VideoClip.h"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine::video {

namespace {

// A frame header is 4 bytes of size and 8 of timestamp.
constexpr std::size_t kFileHeader = 32, kFrameHeader = 12;
// More than any clip of ours; a larger size in a header is a damaged file.
constexpr int kMaxSide = 4096;

// Reads a little-endian number of at most 4 bytes, from the highest byte down: 38 04 gives 0x0438
// = 1080. The caller must have checked that the bytes exist.
std::uint32_t Le(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
// The reverse of Le, lowest byte first; bits beyond `bytes` are dropped.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The colour sums can leave the byte range: a luma of 255 with neutral chroma comes to 278 and
// must become 255, not wrap around.
std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Limited-range BT.601, as the encoder below writes it.
void ToRgba(const vpx_image_t& img, int width, int height, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, since a plane's rows may be longer than the picture is wide. A
        // chroma row serves two picture rows, hence y / 2.
        const std::uint8_t* yr = img.planes[VPX_PLANE_Y] + y * img.stride[VPX_PLANE_Y];
        const std::uint8_t* ur = img.planes[VPX_PLANE_U] + (y / 2) * img.stride[VPX_PLANE_U];
        const std::uint8_t* vr = img.planes[VPX_PLANE_V] + (y / 2) * img.stride[VPX_PLANE_V];
        std::uint8_t* o = out.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Fixed point with 8 fraction bits; the 128 added below rounds. With neutral chroma,
            // luma 16 gives 0 and luma 235 gives 255.
            const int c = 298 * (yr[x] - 16), d = ur[x / 2] - 128, e = vr[x / 2] - 128;
            o[4 * x + 0] = Clamp8((c + 409 * e + 128) >> 8);
            o[4 * x + 1] = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
            o[4 * x + 2] = Clamp8((c + 516 * d + 128) >> 8);
            // The planes carry no alpha, so each pixel is opaque.
            o[4 * x + 3] = 255;
        }
    }
}

void ToI420(const std::uint8_t* rgba, int width, int height, vpx_image_t& img) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            // White gives (220 * 255 + 128) >> 8 = 219, plus 16 is 235, the top of the limited
            // range. Alpha is ignored.
            img.planes[VPX_PLANE_Y][y * img.stride[VPX_PLANE_Y] + x] =
                Clamp8(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
        }
    // Rounded up, so that an odd last column or row gets a chroma sample too: a width of 5 needs
    // 3.
    for (int y = 0; y < (height + 1) / 2; ++y)
        for (int x = 0; x < (width + 1) / 2; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // At an odd edge the last pixel is read again instead of one outside: for
                    // width 5 and x = 2 both columns are 4.
                    const int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                    const std::uint8_t* p = rgba + (static_cast<std::size_t>(sy) * width + sx) * 4;
                    r += p[0], g += p[1], b += p[2], ++n;
                }
            r /= n, g /= n, b /= n;
            // The weights add up to 0, so a grey of any brightness gives 128, which is neutral.
            img.planes[VPX_PLANE_U][y * img.stride[VPX_PLANE_U] + x] = Clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            img.planes[VPX_PLANE_V][y * img.stride[VPX_PLANE_V] + x] = Clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
}

// Owns the codec context, so that an early return frees it. `open` is set after a successful init,
// which keeps the destructor off a context that never started. Don't copy one: both copies would
// destroy the same context.
struct Decoder {
    vpx_codec_ctx_t ctx{};
    bool open = false;
    ~Decoder() {
        if (open) vpx_codec_destroy(&ctx);
    }
};
// Follows the same rule as Decoder: set `open` once the init has succeeded, and don't copy.
struct Encoder {
    vpx_codec_ctx_t ctx{};
    bool open = false;
    ~Encoder() {
        if (open) vpx_codec_destroy(&ctx);
    }
};

}  // namespace

namespace {

// The file header: size and rate into `frames`, the first frame's offset into `at`.
bool ReadHeader(const std::vector<std::uint8_t>& bytes, VideoFrames& frames, std::size_t& at, std::string& error) {
    // The length is tested first because the reads below use fixed offsets inside the 32 bytes.
    if (bytes.size() < kFileHeader || std::memcmp(bytes.data(), "DKIF", 4) != 0) {
        error = "not an IVF file";
        return false;
    }
    if (std::memcmp(bytes.data() + 8, "VP80", 4) != 0) {
        error = "not VP8 video";
        return false;
    }
    frames.width = static_cast<int>(Le(bytes.data() + 12, 2));
    frames.height = static_cast<int>(Le(bytes.data() + 14, 2));
    const std::uint32_t rate = Le(bytes.data() + 16, 4), scale = Le(bytes.data() + 20, 4);
    // Two bytes can say up to 65535. The limit keeps one RGBA frame to 4096 * 4096 * 4 bytes, 64
    // MiB.
    if (frames.width <= 0 || frames.height <= 0 || frames.width > kMaxSide || frames.height > kMaxSide) {
        error = "a frame size of " + std::to_string(frames.width) + " x " + std::to_string(frames.height);
        return false;
    }
    // A rate of 30000 with a scale of 1001 gives about 29.97; a zero in either falls back to 30.
    frames.frameRate = scale > 0 && rate > 0 ? static_cast<float>(rate) / static_cast<float>(scale) : 30.f;
    // The header states its own length, and a value under 32 counts as 32. One beyond the end of
    // the file leaves the callers' loops without a frame, which they report.
    at = std::max<std::size_t>(kFileHeader, Le(bytes.data() + 6, 2));
    return true;
}

// The next frame's bytes: its size into `size`, `at` moved to them.
bool NextFrame(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::size_t& size, std::string& error) {
    // `at` must not be past the end, or the unsigned subtraction wraps; the callers' loop
    // condition ensures it.
    if (bytes.size() - at < kFrameHeader) {
        error = "the file is cut short";
        return false;
    }
    size = Le(bytes.data() + at, 4);
    // Steps over the timestamp as well, which is not read.
    at += kFrameHeader;
    // Compared with what is left, not by adding to `at`, so a huge size can't overflow the sum.
    if (size > bytes.size() - at) {
        error = "the file is cut short";
        return false;
    }
    return true;
}

}  // namespace

std::optional<VideoFrames> DecodeIvf(const std::vector<std::uint8_t>& bytes, std::string& error,
                                     const std::atomic<bool>* cancel) {
    VideoFrames frames;
    std::size_t at = 0;
    if (!ReadHeader(bytes, frames, at, error)) return std::nullopt;

    Decoder dec;
    if (vpx_codec_dec_init(&dec.ctx, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK) {
        error = "the VP8 decoder could not start";
        return std::nullopt;
    }
    dec.open = true;
    while (at < bytes.size()) {
        // Looked at once per frame, so cancelling takes effect after the frame in work.
        if (cancel && cancel->load()) {
            error = "cancelled";
            return std::nullopt;
        }
        std::size_t size = 0;
        if (!NextFrame(bytes, at, size, error)) return std::nullopt;
        if (vpx_codec_decode(&dec.ctx, bytes.data() + at, static_cast<unsigned>(size), nullptr, 0) != VPX_CODEC_OK) {
            error = "frame " + std::to_string(frames.frameCount()) + " can't be decoded";
            return std::nullopt;
        }
        at += size;
        // A packet can yield no picture, as a hidden frame does, so pictures are collected in a
        // loop and the frame numbers in errors count pictures, not packets.
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_image_t* img = vpx_codec_get_frame(&dec.ctx, &iter)) {
            // ToRgba reads the planes by the header's size and as I420, so an image that differs
            // must stop here.
            if (static_cast<int>(img->d_w) != frames.width || static_cast<int>(img->d_h) != frames.height ||
                img->fmt != VPX_IMG_FMT_I420) {
                error = "frame " + std::to_string(frames.frameCount()) + " differs from the file's size";
                return std::nullopt;
            }
            ToRgba(*img, frames.width, frames.height, frames.rgba.emplace_back());
        }
    }
    if (frames.rgba.empty()) {
        error = "the file holds no frame";
        return std::nullopt;
    }
    return frames;
}

// Fills the size, rate and countedFrames but leaves rgba empty. The compressed data after the tags
// isn't examined, so a file accepted here can still fail in DecodeIvf.
std::optional<VideoFrames> IndexIvf(const std::vector<std::uint8_t>& bytes, std::string& error) {
    VideoFrames frames;
    std::size_t at = 0;
    if (!ReadHeader(bytes, frames, at, error)) return std::nullopt;
    while (at < bytes.size()) {
        std::size_t size = 0;
        if (!NextFrame(bytes, at, size, error)) return std::nullopt;
        // A VP8 frame starts with a 3-byte tag: bit 0 clear on key frames, bit 4 set on shown ones. A key frame
        // then has the start code 9d 01 2a and its width and height (14 bits each, the top 2 a scale).
        const std::uint8_t* f = bytes.data() + at;
        if (size < 3) {
            error = "frame " + std::to_string(frames.countedFrames) + " can't be decoded";
            return std::nullopt;
        }
        if ((f[0] & 1) == 0) {
            // Ten bytes cover the tag, the start code and both sizes, so the reads up to f[9] stay
            // inside the frame.
            if (size < 10 || f[3] != 0x9d || f[4] != 0x01 || f[5] != 0x2a) {
                error = "frame " + std::to_string(frames.countedFrames) + " can't be decoded";
                return std::nullopt;
            }
            // The mask removes the scale bits: 0x4438 becomes 0x0438 = 1080.
            if (static_cast<int>(Le(f + 6, 2) & 0x3fff) != frames.width ||
                static_cast<int>(Le(f + 8, 2) & 0x3fff) != frames.height) {
                error = "frame " + std::to_string(frames.countedFrames) + " differs from the file's size";
                return std::nullopt;
            }
        } else if (frames.countedFrames == 0) {
            error = "frame 0 can't be decoded";  // a clip starts with a key frame
            return std::nullopt;
        }
        // Hidden frames are passed over without counting, as they give no picture when decoded.
        if (f[0] & 0x10) ++frames.countedFrames;
        at += size;
    }
    if (frames.countedFrames == 0) {
        error = "the file holds no frame";
        return std::nullopt;
    }
    return frames;
}

std::optional<VideoFrames> LoadClip(const std::string& path, std::string& error, const std::atomic<bool>* cancel,
                                    bool pictures) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't open " + path;
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Indexing ignores `cancel`.
    auto frames = pictures ? DecodeIvf(bytes, error, cancel) : IndexIvf(bytes, error);
    if (!frames) error = path + ": " + error;
    return frames;
}

std::vector<std::uint8_t> EncodeIvf(const VideoFrames& frames, int bitsPerSecond, std::string& error) {
    std::vector<std::uint8_t> out;
    const int w = frames.width, h = frames.height;
    // Written as !(rate > 0) so that a NaN rate is refused too.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || frames.rgba.empty() || !(frames.frameRate > 0.f)) {
        error = "no frames to encode";
        return out;
    }
    // ToI420 reads w * h * 4 bytes without checking, so each frame's size is verified before
    // encoding starts.
    for (const auto& f : frames.rgba)
        if (f.size() != static_cast<std::size_t>(w) * h * 4) {
            error = "a frame of the wrong size";
            return out;
        }
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) {
        error = "the VP8 encoder has no settings";
        return out;
    }
    // The rate is rounded to a whole number of at least 1, so 29.97 is stored as 30.
    const int fps = std::max(1, static_cast<int>(frames.frameRate + 0.5f));
    cfg.g_w = static_cast<unsigned>(w);
    cfg.g_h = static_cast<unsigned>(h);
    // One tick is one frame, which lets the frame index serve as the timestamp below.
    cfg.g_timebase = {1, fps};
    // libvpx takes kilobits per second; anything under 1000 bits becomes 1.
    cfg.rc_target_bitrate = static_cast<unsigned>(std::max(1, bitsPerSecond / 1000));
    cfg.g_error_resilient = 0;
    cfg.g_lag_in_frames = 0;
    cfg.g_threads = 1;  // the same bytes on every machine
    // At most two seconds between key frames: 60 frames at 30 fps.
    cfg.kf_max_dist = static_cast<unsigned>(fps * 2);
    Encoder enc;
    if (vpx_codec_enc_init(&enc.ctx, vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) {
        error = "the VP8 encoder could not start";
        return out;
    }
    enc.open = true;

    out.insert(out.end(), {'D', 'K', 'I', 'F'});
    PutLe(out, 0, 2);
    PutLe(out, kFileHeader, 2);
    out.insert(out.end(), {'V', 'P', '8', '0'});
    PutLe(out, static_cast<std::uint64_t>(w), 2);
    PutLe(out, static_cast<std::uint64_t>(h), 2);
    // The rate with a scale of 1 in the next field, which ReadHeader divides back into fps.
    PutLe(out, static_cast<std::uint64_t>(fps), 4);
    PutLe(out, 1, 4);
    PutLe(out, frames.frameCount(), 4);
    PutLe(out, 0, 4);

    std::unique_ptr<vpx_image_t, void (*)(vpx_image_t*)> img(
        vpx_img_alloc(nullptr, VPX_IMG_FMT_I420, static_cast<unsigned>(w), static_cast<unsigned>(h), 1), vpx_img_free);
    // From here on failures return {} rather than `out`, which already holds the file header.
    if (!img) {
        error = "no memory for a frame";
        return {};
    }
    // Appends the finished packets, each behind the 12-byte frame header that NextFrame steps
    // over. Packets of other kinds hold no frame data and are skipped.
    auto drain = [&] {
        vpx_codec_iter_t iter = nullptr;
        while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&enc.ctx, &iter)) {
            if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
            PutLe(out, pkt->data.frame.sz, 4);
            PutLe(out, static_cast<std::uint64_t>(pkt->data.frame.pts), 8);
            const auto* data = static_cast<const std::uint8_t*>(pkt->data.frame.buf);
            out.insert(out.end(), data, data + pkt->data.frame.sz);
        }
    };
    for (std::size_t i = 0; i < frames.frameCount(); ++i) {
        ToI420(frames.rgba[i].data(), w, h, *img);
        if (vpx_codec_encode(&enc.ctx, img.get(), static_cast<vpx_codec_pts_t>(i), 1, 0, VPX_DL_GOOD_QUALITY) !=
            VPX_CODEC_OK) {
            error = "frame " + std::to_string(i) + " could not be encoded";
            return {};
        }
        // Packets are copied out before the next encode call, since their buffers belong to the
        // encoder.
        drain();
    }
    // A null image tells the encoder that no more frames come; the last drain picks up what it
    // still held.
    if (vpx_codec_encode(&enc.ctx, nullptr, 0, 1, 0, VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
        error = "the encoder could not finish";
        return {};
    }
    drain();
    return out;
}

}  // namespace engine::video
