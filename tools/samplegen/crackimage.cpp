// A synthetic concrete surface with a crack: smooth shading, grain,
// aggregate patches and pores, crossed by a dark meandering crack whose
// width at the mark equals the mark's length.

#include <algorithm>
#include <cmath>

#include "rng.h"
#include "samplegen.h"

namespace samplegen {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.14159265358979323846;

// Bilinear value noise over a coarse grid of random offsets.
void AddSmoothNoise(std::vector<double>& img, Rng& rng, int cell, double amplitude)
{
    const int gw = kWidth / cell + 2, gh = kHeight / cell + 2;
    std::vector<double> grid(static_cast<size_t>(gw) * gh);
    for (double& g : grid)
        g = (rng.Unit() * 2.0 - 1.0) * amplitude;
    for (int y = 0; y < kHeight; ++y) {
        const int gy = y / cell;
        const double fy = static_cast<double>(y % cell) / cell;
        for (int x = 0; x < kWidth; ++x) {
            const int gx = x / cell;
            const double fx = static_cast<double>(x % cell) / cell;
            const double* r0 = &grid[static_cast<size_t>(gy) * gw + gx];
            const double* r1 = r0 + gw;
            const double top = r0[0] + (r0[1] - r0[0]) * fx;
            const double bottom = r1[0] + (r1[1] - r1[0]) * fx;
            img[static_cast<size_t>(y) * kWidth + x] += top + (bottom - top) * fy;
        }
    }
}

void AddBlobs(std::vector<double>& img, Rng& rng, int count, int rMin, int rMax, int shadeMin, int shadeMax)
{
    for (int i = 0; i < count; ++i) {
        const double cx = rng.Range(0, kWidth - 1), cy = rng.Range(0, kHeight - 1);
        const double rx = rng.Range(rMin, rMax), ry = rng.Range(rMin, rMax);
        const double shade = rng.Range(shadeMin, shadeMax);
        const int x0 = std::max(0, static_cast<int>(cx - rx)), x1 = std::min(kWidth - 1, static_cast<int>(cx + rx));
        const int y0 = std::max(0, static_cast<int>(cy - ry)), y1 = std::min(kHeight - 1, static_cast<int>(cy + ry));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                const double r2 = dx * dx + dy * dy;
                if (r2 < 1.0)
                    img[static_cast<size_t>(y) * kWidth + x] += shade * (1.0 - r2 * r2);
            }
    }
}

} // namespace

std::vector<uint8_t> MakeCrackPixels(int x1, int y1, int x2, int y2, uint32_t seed)
{
    Rng rng(seed);
    std::vector<double> img(static_cast<size_t>(kWidth) * kHeight, 128.0 + rng.Range(-12, 18));
    AddSmoothNoise(img, rng, 64, 14.0);
    AddSmoothNoise(img, rng, 8, 6.0);
    AddBlobs(img, rng, 45, 5, 22, -22, 16);   // aggregate
    AddBlobs(img, rng, 70, 1, 3, -55, -25);   // pores

    // The crack runs along t through the mark's midpoint; u points along the
    // mark. Its centre meanders across u, passing exactly through the
    // midpoint, and its half width varies along it, exactly len/2 there.
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double ux = len > 0 ? dx / len : 1.0, uy = len > 0 ? dy / len : 0.0;
    const double tx = -uy, ty = ux;
    const double a1 = rng.Range(8, 30), l1 = rng.Range(60, 140), p1 = rng.Unit() * 2 * kPi;
    const double a2 = rng.Range(2, 8), l2 = rng.Range(12, 30), p2 = rng.Unit() * 2 * kPi;
    const double a3 = 0.3, l3 = rng.Range(40, 90), p3 = rng.Unit() * 2 * kPi;
    const double m0 = a1 * std::sin(p1) + a2 * std::sin(p2);
    const double h0 = std::sin(p3);
    const double dark = 30.0 + rng.Range(0, 20);

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Pixel centres sit on integer coordinates.
            const double px = x - mx, py = y - my;
            const double s = px * tx + py * ty;
            const double q = px * ux + py * uy;
            const double centre = a1 * std::sin(s / l1 + p1) + a2 * std::sin(s / l2 + p2) - m0;
            const double half = std::max(0.3, len / 2.0 * (1.0 + a3 * (std::sin(s / l3 + p3) - h0)));
            const double cover = std::clamp(half + 0.5 - std::fabs(q - centre), 0.0, 1.0);
            double& v = img[static_cast<size_t>(y) * kWidth + x];
            // A soft shadow along the edges, then the crack itself.
            const double shadow = std::clamp(half + 3.0 - std::fabs(q - centre), 0.0, 3.0) / 3.0;
            v -= shadow * 18.0;
            v = v * (1.0 - cover) + (dark + (v - 128.0) * 0.2) * cover;
        }

    std::vector<uint8_t> pixels(img.size());
    for (size_t i = 0; i < img.size(); ++i) {
        const double grain = static_cast<double>(static_cast<int>(rng.Next() % 17) - 8);
        pixels[i] = static_cast<uint8_t>(std::clamp(std::lround(img[i] + grain), 0L, 255L));
    }
    return pixels;
}

std::vector<uint8_t> MakeCrackJpeg(int x1, int y1, int x2, int y2, uint32_t seed, int quality)
{
    const std::vector<uint8_t> pixels = MakeCrackPixels(x1, y1, x2, y2, seed);
    return EncodeGreyJpeg(pixels.data(), kWidth, kHeight, quality);
}

} // namespace samplegen
