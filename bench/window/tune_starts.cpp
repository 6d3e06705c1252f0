// Reads the game's sound (16-bit stereo at 44100 Hz) and the byte offsets
// where its tunes were started, in the order title, match, title, match; for
// each later play of a tune, finds where its first seconds best match the
// first seconds of the tune's first play, and prints that correlation: near
// 1 when the tune began again from its first bar, near 0 when it went on
// from somewhere else. The effects of catches sound over the match tune at
// other moments in each match, so the seconds are compared in halves and
// the median half counts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kRate = 44100, kDown = 10;  // compared at 4410 Hz
constexpr int kRate2 = kRate / kDown;

// Mono, averaged over kDown frames.
std::vector<float> Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* s = reinterpret_cast<const int16_t*>(raw.data());
    const size_t frames = raw.size() / 4;
    std::vector<float> out(frames / kDown);
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int k = 0; k < kDown; ++k) sum += float(s[2 * (i * kDown + size_t(k))]) + float(s[2 * (i * kDown + size_t(k)) + 1]);
        out[i] = sum / float(2 * kDown);
    }
    return out;
}

double Correlation(const std::vector<float>& x, size_t a, size_t b, size_t n) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t i = 0; i < n; ++i) {
        const double u = x[a + i], v = x[b + i];
        sa += u, sb += v, saa += u * u, sbb += v * v, sab += u * v;
    }
    const double cov = sab - sa * sb / double(n), va = saa - sa * sa / double(n), vb = sbb - sb * sb / double(n);
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOUND.raw STARTS.txt\n", argv[0]);
        return 2;
    }
    const std::vector<float> x = Load(argv[1]);
    std::vector<size_t> starts;
    std::ifstream marks(argv[2]);
    for (long long bytes; marks >> bytes;) starts.push_back(size_t(bytes) / 4 / kDown);
    if (starts.size() < 4) {
        std::fprintf(stderr, "%zu tune starts, want 4\n", starts.size());
        return 1;
    }
    // The tune's first play from 0.1 s to 3.1 s in, sought around each later
    // start; the offsets are good to a buffer or two.
    const size_t skip = kRate2 / 10, half = kRate2 / 2, halves = 6, before = kRate2 / 2, after = kRate2;
    const char* names[] = {"title tune", "match tune"};
    for (size_t k = 2; k < 4; ++k) {
        const size_t ref = starts[k - 2] + skip;
        double best = -1;
        long lag = 0;
        for (size_t at = starts[k] + skip - before; at < starts[k] + skip + after && at + halves * half <= x.size(); ++at) {
            std::vector<double> r;
            for (size_t h = 0; h < halves; ++h) r.push_back(Correlation(x, ref + h * half, at + h * half, half));
            std::nth_element(r.begin(), r.begin() + halves / 2, r.end());
            if (r[halves / 2] > best) best = r[halves / 2], lag = long(at) - long(starts[k] + skip);
        }
        std::printf("%s, second play: correlation %.3f with its first play (median of %zu half seconds), at %+.0f ms\n",
                    names[k - 2], best, halves, double(lag) * 1000.0 / kRate2);
    }
    return 0;
}
