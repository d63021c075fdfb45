/*
 * Weights the samples with a window, transforms them in place and scales the magnitudes of the
 * lower half of the result. The window's weights and their sum come from a per-thread table that
 * is rebuilt only when the window or the length changes. All-zero input returns before any of
 * this.
 */
#include "engine/audio/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace engine::audio {
namespace {

// x runs from 0 at the first sample to 1 at the last, so n must be above 1. Hanning, for example,
// gives 0 at both ends and 1 at x = 0.5.
double WindowAt(FFTWindow window, int i, int n) {
    const double x = static_cast<double>(i) / (n - 1);
    const double tau = 2.0 * std::numbers::pi;
    switch (window) {
        case FFTWindow::Rectangular: return 1.0;
        case FFTWindow::Triangle: return 1.0 - std::abs(2.0 * x - 1.0);
        case FFTWindow::Hamming: return 0.54 - 0.46 * std::cos(tau * x);
        case FFTWindow::Hanning: return 0.5 - 0.5 * std::cos(tau * x);
        case FFTWindow::Blackman: return 0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x);
        case FFTWindow::BlackmanHarris:
            return 0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) -
                   0.01168 * std::cos(3 * tau * x);
    }
    return 1.0;
}

// Iterative radix-2 transform; the size must be a power of two, since both the reordering and the
// doubling passes halve it evenly.
void Fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // j counts in step with i but with its bits reversed: for n = 8, i = 1, 2, 3, 4 gives j = 4,
    // 2, 6, 1. Swapping only when i < j exchanges each pair once; a second swap would undo the
    // first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into one of len, with w stepping through
    // the roots of unity.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<float> wl(static_cast<float>(std::cos(ang)), static_cast<float>(std::sin(ang)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.f, 0.f);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// The window's weights for one length, kept for the next call: the game asks for the same spectrum every frame.
struct WindowTable {
    FFTWindow window = FFTWindow::Rectangular;
    int n = 0;
    std::vector<double> weights;
    double sum = 0.0;
};

const WindowTable& WindowFor(FFTWindow window, int n) {
    // One table per thread needs no lock. The returned reference holds its contents until the same
    // thread asks for another window or length.
    thread_local WindowTable table;
    if (table.n != n || table.window != window) {
        table.window = window;
        table.n = n;
        table.weights.resize(static_cast<size_t>(n));
        table.sum = 0.0;
        for (int i = 0; i < n; ++i) {
            table.weights[static_cast<size_t>(i)] = WindowAt(window, i, n);
            table.sum += table.weights[static_cast<size_t>(i)];
        }
    }
    return table;
}

}  // namespace

void ComputeSpectrum(const float* samples, int bins, FFTWindow window, float* out) {
    const int n = 2 * bins;
    // Silence has an empty spectrum; no need to transform it.
    if (std::all_of(samples, samples + n, [](float v) { return v == 0.f; })) {
        std::fill(out, out + bins, 0.f);
        return;
    }
    const WindowTable& table = WindowFor(window, n);
    std::vector<std::complex<float>> a(static_cast<size_t>(n));
    const double windowSum = table.sum;
    for (int i = 0; i < n; ++i)
        a[static_cast<size_t>(i)] = {static_cast<float>(samples[i] * table.weights[static_cast<size_t>(i)]), 0.f};
    Fft(a);
    // A sine of amplitude 1 centred on a bin sums to half the window's sum there, hence the 2.
    // With 128 rectangular weights that is 64 * 2 / 128 = 1.
    const float scale = windowSum > 0.0 ? static_cast<float>(2.0 / windowSum) : 0.f;
    // The input is real, so the upper half of the transform mirrors the lower and is left out.
    for (int k = 0; k < bins; ++k) out[k] = std::abs(a[static_cast<size_t>(k)]) * scale;
}

}  // namespace engine::audio
