#pragma once
// Resizes a texture's pixels in place, nearest-pixel or bilinear, with the rows split into bands over the
// processor cores. The calling thread scales the last band itself and returns when every band is done. The
// working state is shared, so scalings run one at a time (a second caller waits for the first).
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
    static void PointScale(ThreadData data);
    static void BilinearScale(ThreadData data);
    static void FinishBand();

    static inline std::vector<engine::Color> texColors;
    static inline std::vector<engine::Color> newColors;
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
