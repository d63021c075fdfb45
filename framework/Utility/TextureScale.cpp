#include "framework/Utility/TextureScale.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZelkorGames {

using engine::Color;

static_assert(sizeof(Color) == 4 * sizeof(float), "pixels are handled as four floats");

namespace {

// One scaling at a time: the band state above is shared.
std::mutex& ScalingLock() {
    static std::mutex m;
    return m;
}
std::condition_variable& BandsDone() {
    static std::condition_variable cv;
    return cv;
}

// Faults in the whole pages of [begin, begin + bytes) without writing them. A fresh allocation otherwise takes
// one fault per page on the single thread that first fills it, which costs more than the scaling itself.
// Kernels without the advice leave the pages to that fill.
void Prefault(unsigned char* begin, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    (void)madvise(begin, bytes, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

// One RGBA pixel at a time, every channel blended as c1 + (c2 - c1) × t in single precision.
#if defined(__SSE2__)
using Pixel = __m128;
inline Pixel Load(const float* p) { return _mm_loadu_ps(p); }
inline Pixel Splat(float t) { return _mm_set1_ps(t); }
inline Pixel Lerp(Pixel a, Pixel b, Pixel t) { return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t)); }
inline void Store(float* p, Pixel v) { _mm_storeu_ps(p, v); }
// The result is not read back soon: aligned rows go past the cache.
inline void StoreResult(float* p, Pixel v, bool aligned) {
    if (aligned) _mm_stream_ps(p, v);
    else _mm_storeu_ps(p, v);
}
inline void ResultsStored() { _mm_sfence(); }
#else
struct Pixel {
    float c[4];
};
inline Pixel Load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline Pixel Splat(float t) { return {{t, t, t, t}}; }
inline Pixel Lerp(Pixel a, Pixel b, Pixel t) {
    Pixel r;
    for (int i = 0; i < 4; ++i) r.c[i] = a.c[i] + (b.c[i] - a.c[i]) * t.c[i];
    return r;
}
inline void Store(float* p, Pixel v) { std::memcpy(p, v.c, sizeof v.c); }
inline void StoreResult(float* p, Pixel v, bool) { Store(p, v); }
inline void ResultsStored() {}
#endif

}  // namespace

void TextureScale::Point(engine::ui::Texture2D& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, false);
}

void TextureScale::Bilinear(engine::ui::Texture2D& tex, int newWidth, int newHeight) {
    ThreadedScale(tex, newWidth, newHeight, true);
}

void TextureScale::ThreadedScale(engine::ui::Texture2D& tex, int newWidth, int newHeight, bool useBilinear) {
    std::lock_guard scaling(ScalingLock());
    newWidth = std::max(0, newWidth);
    newHeight = std::max(0, newHeight);
    w = tex.width();
    h = tex.height();
    w2 = newWidth;
    if (useBilinear) {
        ratioX = 1.f / (static_cast<float>(newWidth) / static_cast<float>(w - 1));
        ratioY = 1.f / (static_cast<float>(newHeight) / static_cast<float>(h - 1));
    } else {
        ratioX = static_cast<float>(w) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(h) / static_cast<float>(newHeight);
    }

    const std::vector<Color>& source = tex.GetPixels();
    const std::size_t count = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight);
    // Nothing to sample from or nothing to make: the result stays transparent black.
    if (source.empty() || count == 0) {
        tex.Resize(newWidth, newHeight);
        tex.Apply();
        return;
    }

    // Resize fills the texture's storage on this thread. When the storage must grow, the texture gets ours
    // instead (emptied first, so that SetPixels takes it), whose pages the bands fault in beforehand.
    const bool grow = count > source.capacity();
    if (grow) {
        newColors.reserve(count);
        static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(newColors.data());
        const auto from = (begin + page - 1) / page * page, to = (begin + count * sizeof(Color)) / page * page;
        if (to > from) {
            storage = reinterpret_cast<unsigned char*>(from);
            storageBytes = to - from;
        }
    }
    texCount = source.size();
    texColors.reset(new float[texCount * 4]);
    sourcePixels = source.data();
    if (useBilinear) {
        columns.resize(static_cast<std::size_t>(w2));
        for (int x = 0; x < w2; ++x) {
            const float fxRaw = static_cast<float>(x) * ratioX;
            const int xFloor = static_cast<int>(std::floor(fxRaw));
            // The next column stays inside the source: a one-pixel-wide source lerps with itself.
            columns[static_cast<std::size_t>(x)] = {std::min(xFloor, w - 1), std::min(xFloor + 1, w - 1),
                                                    fxRaw - static_cast<float>(xFloor)};
        }
    }

    // A thread pays for its start only with enough pixels of its own: small pictures scale on this thread.
    constexpr std::size_t kPixelsPerBand = std::size_t{1} << 16;
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int worth = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(count / kPixelsPerBand, 1024)));
    const int cores = std::min({processors, newHeight, worth});
    const int slice = newHeight / cores;
    finishCount = 0;
    lastBandCount_ = cores;
    auto scale = useBilinear ? &BilinearScale : &PointScale;

    // In pieces that whichever threads run take in turn, the source is copied out and then the new storage is
    // faulted in, front first, while this thread already resizes the texture (filling that storage behind the
    // faulting). Faulting waits until every thread is started: starting one maps its stack, which waits for the
    // faulting. Once the texture is resized, each band scales its rows straight into it.
    const std::size_t copyPieces = (texCount * sizeof(Color) + kPieceBytes - 1) / kPieceBytes;
    const std::size_t faultPieces = (storageBytes + kPieceBytes - 1) / kPieceBytes;
    Pieces pieces{copyPieces, faultPieces};
    std::atomic<bool> go{faultPieces == 0}, resized{false};
    auto band = [&pieces, &go, &resized, scale](ThreadData rows) {
        go.wait(false);
        CopyPieces(pieces);
        FaultPieces(pieces);
        resized.wait(false);
        scale(rows);
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(cores - 1));
    int started = 0;
    try {
        for (; started < cores - 1; ++started) workers.emplace_back(band, ThreadData{slice * started, slice * (started + 1)});
    } catch (const std::system_error&) {
        // No more threads: this thread takes over the bands that did not start.
    }
    go.store(true);
    go.notify_all();

    CopyPieces(pieces);
    for (std::size_t done = pieces.copied.load(); done < pieces.copies; done = pieces.copied.load()) pieces.copied.wait(done);
    // Alone, this thread faults the storage in itself (in pieces still cheaper than page by page on first use).
    if (started == 0) FaultPieces(pieces);
    if (grow) {
        tex.Resize(0, 0);
        tex.SetPixels(std::move(newColors));
    }
    tex.Resize(newWidth, newHeight);
    // The texture hands out its pixels read-only and writes single pixels; the bands write whole rows of the
    // storage it owns, as SetPixel would pixel by pixel.
    result = reinterpret_cast<float*>(const_cast<Color*>(tex.GetPixels().data()));
    alignedRows = reinterpret_cast<std::uintptr_t>(result) % 16 == 0;
    resized.store(true);
    resized.notify_all();

    for (int i = started; i < cores - 1; ++i) scale(ThreadData{slice * i, slice * (i + 1)});
    scale(ThreadData{slice * (cores - 1), newHeight});
    {
        std::unique_lock lock(mutex);
        BandsDone().wait(lock, [cores] { return finishCount >= cores; });
    }
    for (auto& t : workers) t.join();

    tex.Apply();
    texColors.reset();
    texCount = 0;
    newColors = {};
    columns = {};
    sourcePixels = nullptr;
    result = nullptr;
    storage = nullptr;
    storageBytes = 0;
}

void TextureScale::CopyPieces(Pieces& pieces) {
    for (std::size_t i = pieces.nextCopy++; i < pieces.copies; i = pieces.nextCopy++) {
        const std::size_t from = i * kPieceBytes / sizeof(Color);
        const std::size_t to = std::min(texCount, (i + 1) * kPieceBytes / sizeof(Color));
        std::memcpy(&texColors[from * 4], sourcePixels + from, (to - from) * sizeof(Color));
        if (++pieces.copied == pieces.copies) pieces.copied.notify_all();
    }
}

void TextureScale::FaultPieces(Pieces& pieces) {
    for (std::size_t i = pieces.nextFault++; i < pieces.faults; i = pieces.nextFault++) {
        const std::size_t from = i * kPieceBytes;
        Prefault(storage + from, std::min(storageBytes, from + kPieceBytes) - from);
    }
}

void TextureScale::FinishBand() {
    ResultsStored();
    {
        std::lock_guard lock(mutex);
        ++finishCount;
    }
    BandsDone().notify_all();
}

void TextureScale::PointScale(ThreadData data) {
    const int last = static_cast<int>(texCount) - 1;
    const float* src = texColors.get();
    for (int y = data.start; y < data.end; ++y) {
        const int thisY = static_cast<int>(ratioY * static_cast<float>(y)) * w;
        float* row = result + static_cast<std::size_t>(y) * w2 * 4;
        for (int x = 0; x < w2; ++x) {
            // Summed in single precision and cut, as the sampling rule is defined; kept inside the source.
            const int index = static_cast<int>(static_cast<float>(thisY) + ratioX * static_cast<float>(x));
            const float* p = src + static_cast<std::size_t>(std::clamp(index, 0, last)) * 4;
            StoreResult(row + static_cast<std::size_t>(x) * 4, Load(p), alignedRows);
        }
    }
    FinishBand();
}

void TextureScale::BilinearScale(ThreadData data) {
    // Separable: each source row is blended across once into a row of the result's width, and the result rows
    // blend two such rows. Consecutive result rows mostly share their source rows, so those are kept.
    const std::size_t rowFloats = static_cast<std::size_t>(w2) * 4;
    std::vector<float> rows(rowFloats * 2);
    float* upper = rows.data();
    float* lower = rows.data() + rowFloats;
    int upperRow = -1, lowerRow = -1;
    const ColumnStep* steps = columns.data();
    auto across = [steps, width = w, n = w2](int row, float* out) {
        const float* line = texColors.get() + static_cast<std::size_t>(row) * width * 4;
        for (int x = 0; x < n; ++x) {
            const ColumnStep& s = steps[x];
            Store(out + static_cast<std::size_t>(x) * 4,
                  Lerp(Load(line + static_cast<std::size_t>(s.x1) * 4), Load(line + static_cast<std::size_t>(s.x2) * 4),
                       Splat(s.fx)));
        }
    };

    for (int y = data.start; y < data.end; ++y) {
        const float fyRaw = static_cast<float>(y) * ratioY;
        const int yFloor = static_cast<int>(std::floor(fyRaw));
        const float fy = fyRaw - static_cast<float>(yFloor);
        // The next row stays inside the source: a one-pixel-high source, or a step that rounds onto the last
        // row, lerps with itself there.
        const int y1 = std::min(yFloor, h - 1);
        const int y2 = std::min(yFloor + 1, h - 1);
        if (upperRow != y1) {
            if (lowerRow == y1) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                across(y1, upper);
                upperRow = y1;
            }
        }
        if (lowerRow != y2) {
            across(y2, lower);
            lowerRow = y2;
        }
        float* row = result + static_cast<std::size_t>(y) * rowFloats;
        const Pixel t = Splat(fy);
        for (std::size_t i = 0; i < rowFloats; i += 4)
            StoreResult(row + i, Lerp(Load(upper + i), Load(lower + i), t), alignedRows);
    }
    FinishBand();
}

}  // namespace ZelkorGames
