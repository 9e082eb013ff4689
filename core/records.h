#pragma once
// Measurement records: a point with its image and crack-edge mark, a member
// with its calibration and points, a data set with its members.
//
// Text fields are NUL-terminated GBK byte arrays. Image bytes are never
// modified once read, so a point holds them in a shared immutable buffer:
// copying a point copies the reference, which behaves exactly like a
// duplicate of the bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "cowvector.h"

using ImageBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Makes an immutable image buffer from bytes.
ImageBytes MakeImageBytes(std::vector<uint8_t> bytes);

struct DateTimeStamp {
    int16_t year = 2009;
    int8_t month = 12;
    int8_t day = 4;
    int8_t hour = 9;
    int8_t minute = 41;
    int8_t second = 30;
    int8_t hundredths = 0;
};

struct AutoReadingBlock {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float width = 0.0f;
    uint8_t reserved[28] = {};
};

enum MemberKind : uint8_t {
    KIND_DETECTION = 0,
    KIND_MONITORING = 1,
};

struct CalibrationBlock {
    int16_t imageWidth = 640;
    int16_t imageHeight = 480;
    float scale = 10.0f;
    int16_t span = 610;
    int16_t tableLength = 11;
    float thresholds[11] = {9.0f, 7.0f, 5.0f, 3.0f, 1.875f, 1.625f,
                            1.375f, 1.125f, 0.875f, 0.625f, 0.35f};
    float factors[11] = {1.001001f, 1.0f, 0.99667776f, 0.9975062f,
                         0.990099f, 0.9859155f, 0.9933775f, 0.984252f,
                         0.98039216f, 1.0f, 0.9615385f};
    uint8_t reserved[100] = {};
};

struct PointRecord {
    char number[32] = "001";
    char remark[64] = {};
    DateTimeStamp time;
    float width = -1.0f;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t reserved = 0;
    uint8_t ticked = 0;
    int32_t imageLength = 0;
    AutoReadingBlock autoReading;
    ImageBytes image;            // none when imageLength <= 0
    int32_t sourceIndex = -1;

    void ClearImage() { image.reset(); imageLength = 0; }
    // The image bytes, or nullptr when there is no buffer.
    const uint8_t* ImageData() const { return image ? image->data() : nullptr; }
};

struct MemberRecord {
    char name[32] = {};
    char remark[64] = {};
    DateTimeStamp time;
    int32_t pointCount = 0;
    uint8_t kind = KIND_DETECTION;
    uint8_t ticked = 0;
    uint8_t reserved[8] = {};
    CalibrationBlock calibration;
    CowVector<PointRecord> points;  // pointCount entries, shared by copies
    float maxWidth = 0.0f, minWidth = 0.0f, avgWidth = 0.0f;
    int32_t sourceIndex = -1;
    uint8_t expanded = 0;

    void ClearPoints() { points.clear(); pointCount = 0; }
};

struct DataSetHeader {
    char magic[20] = "QEL_PQM_ANA";
    int32_t version = 2;
};

struct DataSet {
    DataSetHeader header;
    int32_t memberCount = 0;
    std::vector<MemberRecord> members;  // memberCount entries

    void RemoveAll() { members.clear(); members.shrink_to_fit(); memberCount = 0; }
};
