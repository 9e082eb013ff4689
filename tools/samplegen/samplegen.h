#pragma once
// Deterministic sample data for tests, benchmarks and trbtool: members with
// GBK names and remarks (Chinese and ASCII, some exactly at the 31/63-byte
// limits), both kinds, ticks, dates, crack-edge marks with their widths, a
// stored automatic reading near the mark, and per point a 640 x 480 grey JPEG
// of concrete with a dark crack whose width in pixels is the mark's length.
//
// The same options always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

namespace samplegen {

struct SampleOptions {
    int members = 3;           // version 1 files always hold one member
    int pointsPerMember = 4;
    uint32_t seed = 1;
    int version = 2;           // 2: current + baseline data set; 1: one member, no baseline
    bool images = true;        // false: points without image bytes (fast fixtures)
    // With images: how many distinct pictures to draw; points beyond that
    // share them (0 = one per point). Large benchmark files use a pool.
    int distinctImages = 0;
    int jpegQuality = 80;
    // With images: every point carries its own copy of MakeSlowRefusedJpeg
    // instead of a crack picture (the marks stay as they are).
    bool refusedImages = false;
};

// The current data set (header version as in the options).
DataSet MakeDataSet(const SampleOptions& options);

// Ticks every member and every point (for reports and exports of it all).
void TickAll(DataSet& set);

// The baseline of a version 2 file: a copy of `current` with a few marks moved
// by a pixel or two (widths recomputed) and a few remarks changed.
DataSet MakeBaseline(const DataSet& current, uint32_t seed);

// A 640 x 480 grey JPEG of concrete texture with a dark crack. The crack
// crosses the image; at the mark it runs across the segment (x1,y1)-(x2,y2),
// whose length is the crack's width in pixels there.
std::vector<uint8_t> MakeCrackJpeg(int x1, int y1, int x2, int y2, uint32_t seed, int quality = 80);

// The grey pixels behind MakeCrackJpeg (640 x 480, top row first).
std::vector<uint8_t> MakeCrackPixels(int x1, int y1, int x2, int y2, uint32_t seed);

// Encodes 8-bit grey pixels as a baseline JPEG.
std::vector<uint8_t> EncodeGreyJpeg(const uint8_t* pixels, int width, int height, int quality);

// The bytes of a whole data file: version 2 writes MakeDataSet and its
// baseline; version 1 writes one data set with a version 1 header, no member
// count and no baseline.
std::vector<uint8_t> MakeFileBytes(const SampleOptions& options);
// The same written to a file; false when it cannot be written.
bool WriteSampleFile(const std::string& path, const SampleOptions& options);

} // namespace samplegen
