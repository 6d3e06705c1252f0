// Loudness in LUFS of interleaved 16-bit stereo, the broadcast way: the
// K-weighting filter (a high shelf for the head, a high-pass below 38 Hz),
// then the mean square over 400 ms blocks, each a quarter apart, gated at
// -70 LUFS and at 10 LU under the ungated mean. A span shorter than a
// block is one block.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace loudness {

constexpr double kSilence = -200.0;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages at any sample rate, from their analogue prototypes.
inline std::vector<Biquad> KWeighting(double rate) {
    const double pi = 3.14159265358979323846;
    double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return {shelf, highPass};
}

// Squares of the K-weighted signal, left plus right, per frame.
inline std::vector<double> WeightedPower(const std::vector<int16_t>& stereo, double rate) {
    std::vector<Biquad> left = KWeighting(rate), right = left;
    std::vector<double> power(stereo.size() / 2);
    for (size_t i = 0; i < power.size(); ++i) {
        double l = stereo[2 * i] / 32768.0, r = stereo[2 * i + 1] / 32768.0;
        for (Biquad& f : left) l = f(l);
        for (Biquad& f : right) r = f(r);
        power[i] = l * l + r * r;
    }
    return power;
}

inline double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilence; }

// Gated loudness of frames [from, to) of WeightedPower's result.
inline double Gated(const std::vector<double>& power, size_t from, size_t to, double rate) {
    size_t block = size_t(0.4 * rate), step = block / 4;
    if (to > power.size()) to = power.size();
    if (to <= from) return kSilence;
    if (to - from < block) block = to - from, step = block;
    std::vector<double> blocks;
    for (size_t at = from; at + block <= to; at += step) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i) sum += power[i];
        blocks.push_back(sum / double(block));
    }
    auto meanAbove = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (Lufs(b) > gate) sum += b, ++n;
        return n ? sum / n : 0.0;
    };
    double ungated = meanAbove(-70.0);
    if (ungated == 0.0) return kSilence;
    return Lufs(meanAbove(Lufs(ungated) - 10.0));
}

}  // namespace loudness
