#pragma once
// Decoding of point images: JPEG bytes in memory to a 640 x 480 8-bit grey
// image, rows of 640 bytes, top row first. The decode itself is
// CCrevonAppCore::DecodeJpeg.

#include <cstddef>
#include <cstdint>

#include "crevonappcore.h"

constexpr int JPEG_IMAGE_WIDTH = 640;
constexpr int JPEG_IMAGE_HEIGHT = 480;
constexpr size_t JPEG_IMAGE_BYTES = size_t(JPEG_IMAGE_WIDTH) * JPEG_IMAGE_HEIGHT;

// Images declaring more pixels than this on either side are refused before
// anything is allocated for them.
constexpr int JPEG_MAX_SIDE = 8192;

// The most memory one decode may take from the library; an image needing
// more (a progressive one of a large declared size) fails to decode.
constexpr long JPEG_MAX_MEMORY = 64L * 1024 * 1024;

// Grey level of the pixels that an image smaller than 640 x 480 leaves
// uncovered.
constexpr uint8_t JPEG_PAD_VALUE = 0;

// The most entropy-decoding work one decode may take, counted in block
// visits: every scan read counts the blocks of the whole frame plus
// JPEG_SCAN_OVERHEAD_BLOCKS for its own setup. A scan of a progressive image
// can cover every block of the frame in a few bytes, so without a bound a
// small file of many scans takes minutes; past the bound the decode fails.
// A 640 x 480 image may have over 130 scans (colour without subsampling)
// or 270 (grey, or colour subsampled as usual); the slowest image within the
// bounds (a progressive 8192 x 4000 one, just inside JPEG_MAX_MEMORY)
// takes about 0.2 s.
constexpr long long JPEG_MAX_SCAN_WORK = 2'000'000;
constexpr long long JPEG_SCAN_OVERHEAD_BLOCKS = 64;

// The library feeds the decoder at most this many bytes per fill.
constexpr size_t JPEG_SOURCE_CHUNK = 4096;
