#pragma once
// The private clipboard payload of an edit record (format EDIT_CLIP_FORMAT).
// Little-endian, no references: a copy made in one running program pastes
// in another.
//
//   0    584  record image: op, level, pointIndex, memberIndex, hasData
//             (int32 each), point image (180), member image (348),
//             data-set image (36)
//   584  L    the carried point's image bytes (its imageLength when above 0)
//   then      for each point of the carried member: its 180-byte point
//             image followed by its image bytes
//
// Point image:  number 32, remark 64, time 8, width, x1, y1, x2, y2,
//               reserved, ticked, 2 zero bytes, imageLength, automatic
//               reading 40, 4 zero bytes, sourceIndex.
// Member image: name 32, remark 64, time 8, pointCount, kind, ticked,
//               reserved 8, 2 zero bytes, calibration 200, 8 zero bytes,
//               maxWidth, minWidth, avgWidth, sourceIndex, expanded,
//               3 zero bytes.
// Data-set image: magic 20, version, member count (always 0: the carried
//               data set's members are not placed on the clipboard),
//               8 zero bytes.
//
// CCrevonAppCore::PackEditRecord and UnpackEditRecord (crevonappcore.h)
// build and read payloads. The payload is outside input: unpacking checks
// every count and length against the bytes that remain before allocating
// anything and refuses negative point counts, more than MAX_POINTS points,
// images above MAX_IMAGE_BYTES and totals that do not fit 32 bits.

#include <cstddef>
#include <cstdint>

constexpr size_t CLIP_RECORD_SIZE = 584;
constexpr size_t CLIP_POINT_SIZE = 180;
constexpr size_t CLIP_MEMBER_SIZE = 348;
constexpr size_t CLIP_DATASET_SIZE = 36;

// Checks a payload as UnpackEditRecord would, without unpacking it; true
// with the record's level when UnpackEditRecord would accept it.
bool PeekEditLevel(const uint8_t* payload, size_t size, int32_t& level);
