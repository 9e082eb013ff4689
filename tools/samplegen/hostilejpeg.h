#pragma once
// JPEG images that cost the decoder far more than their size suggests, for
// the decoder's tests, benchmarks and fuzz seeds. Deterministic.

#include <cstdint>
#include <functional>
#include <vector>

namespace samplegen {

struct JpegKind {
    int width = 640;
    int height = 480;
    int components = 1;        // 1 grey, 3 colour, 4 CMYK
    int quality = 85;
    bool progressive = false;
    int restartRows = 0;       // MCU rows between restart markers, 0 none
    int restartInterval = 0;   // MCUs between restart markers, 0 none
    bool flat = false;         // a flat grey picture (tiny scans)
};

// Encodes an image of `kind`; fillRow(y, row) supplies row y (width x
// components bytes).
std::vector<uint8_t> EncodeJpeg(const JpegKind& kind, const std::function<void(int, uint8_t*)>& fillRow);

// Encodes a textured test picture with a dark diagonal band (every block
// holds real detail), or a flat one, as described.
std::vector<uint8_t> EncodeTestJpeg(const JpegKind& kind, uint32_t seed = 1);

// A progressive image (of `kind`, made progressive) whose last scan is
// repeated until the file holds `scans` scans in all. Every repeat makes the
// decoder visit the scan's blocks again while adding only a few bytes.
std::vector<uint8_t> MakeManyScanJpeg(JpegKind kind, int scans);

// About 150 KB of progressive 8192 x 4000 image of 500 scans: the decoder
// works on it for a tenth of a second or more before it refuses it.
std::vector<uint8_t> MakeSlowRefusedJpeg();

// The number of start-of-scan markers in a JPEG stream.
int CountJpegScans(const std::vector<uint8_t>& jpeg);

} // namespace samplegen
