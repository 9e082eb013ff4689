#pragma once
// Field-by-field little-endian codecs of the record blocks that more than one
// fixed layout holds: the data file's records and the private clipboard's
// record images lay out these blocks byte for byte alike, and differ only in
// what follows them and where.

#include <cstdint>

#include "records.h"

void EncodeDateTime(const DateTimeStamp& stamp, uint8_t* out);        // 8 bytes
void DecodeDateTime(const uint8_t* in, DateTimeStamp& stamp);
void EncodeAutoReading(const AutoReadingBlock& block, uint8_t* out);  // 40 bytes
void DecodeAutoReading(const uint8_t* in, AutoReadingBlock& block);
void EncodeCalibration(const CalibrationBlock& block, uint8_t* out);  // 200 bytes
void DecodeCalibration(const uint8_t* in, CalibrationBlock& block);

// The leading 126 bytes of a point: number 32, remark 64, time 8, width,
// x1, y1, x2, y2, reserved, ticked.
constexpr int POINT_HEAD_SIZE = 126;
void EncodePointHead(const PointRecord& point, uint8_t* out);
void DecodePointHead(const uint8_t* in, PointRecord& point);

// The leading 118 bytes of a member: name 32, remark 64, time 8, pointCount,
// kind, ticked, reserved 8. The count is passed in, as layouts differ in
// which count they store.
constexpr int MEMBER_HEAD_SIZE = 118;
void EncodeMemberHead(const MemberRecord& member, int32_t pointCount, uint8_t* out);
void DecodeMemberHead(const uint8_t* in, MemberRecord& member);
