#pragma once
// Resizes a texture's pixels in place, nearest-pixel or bilinear, with the rows split into bands over the
// processor cores. The calling thread scales the last band itself and returns when every band is done. The
// working state is shared, so scalings run one at a time (a second caller waits for the first).
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/ui/Texture2D.h"

namespace ZelkorGames {

class TextureScale {
public:
    struct ThreadData {
        int start = 0;  // first row
        int end = 0;    // end row, exclusive
    };

    static void Point(engine::ui::Texture2D& tex, int newWidth, int newHeight);
    static void Bilinear(engine::ui::Texture2D& tex, int newWidth, int newHeight);
    static void ThreadedScale(engine::ui::Texture2D& tex, int newWidth, int newHeight, bool useBilinear);

    // Bands the last scaling used (1 when it ran on the calling thread alone); for tests.
    static int lastBandCount() { return lastBandCount_; }

private:
    // The two source columns of a result column and the weight of the second; the same for every row.
    struct ColumnStep {
        int x1 = 0, x2 = 0;
        float fx = 0.f;
    };

    // Work around the resize, cut in pieces: copying the source out (before it), faulting in the new storage
    // (ahead of its fill).
    static constexpr std::size_t kPieceBytes = std::size_t{2} << 20;
    struct Pieces {
        std::size_t copies = 0;
        std::size_t faults = 0;
        std::atomic<std::size_t> nextCopy{0};
        std::atomic<std::size_t> copied{0};
        std::atomic<std::size_t> nextFault{0};
    };
    static void CopyPieces(Pieces& pieces);
    static void FaultPieces(Pieces& pieces);
    static void PointScale(ThreadData data);
    static void BilinearScale(ThreadData data);
    static void FinishBand();

    // Source pixels as RGBA floats, copied out before the texture is resized.
    static inline std::unique_ptr<float[]> texColors;
    static inline std::size_t texCount = 0;
    // Storage handed to the texture when it grows, its pages faulted in by the bands ahead of the resize.
    static inline std::vector<engine::Color> newColors;
    static inline unsigned char* storage = nullptr;
    static inline std::size_t storageBytes = 0;
    static inline const engine::Color* sourcePixels = nullptr;
    // The resized texture's pixels, written row by row by the bands.
    static inline float* result = nullptr;
    static inline bool alignedRows = false;
    static inline std::vector<ColumnStep> columns;
    static inline int w = 0;
    static inline int h = 0;
    static inline float ratioX = 0.f;
    static inline float ratioY = 0.f;
    static inline int w2 = 0;
    static inline int finishCount = 0;
    static inline std::mutex mutex;
    static inline int lastBandCount_ = 0;
};

}  // namespace ZelkorGames
