#pragma once
// Magnitude spectrum of a short stretch of samples: a window and a radix-2 FFT.
namespace engine::audio {

enum class FFTWindow { Rectangular = 0, Triangle = 1, Hamming = 2, Hanning = 3, Blackman = 4, BlackmanHarris = 5 };

// bins must be a power of two (64 to 8192); samples holds 2 × bins values, oldest first. out[k] is the magnitude of
// bin k, scaled so that a full-scale sine centred on a bin gives about 1 there.
void ComputeSpectrum(const float* samples, int bins, FFTWindow window, float* out);

}  // namespace engine::audio
