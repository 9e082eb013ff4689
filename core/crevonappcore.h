#pragma once
// The data operations of the measurement core. The Qt application object
// CCrevonApp derives from this class, so callers name them CCrevonApp::X;
// code below the GUI names them CCrevonAppCore::X.

#include <string>

#include "records.h"
#include "systemtime.h"

class CCrevonAppCore {
public:
    // Deep copies: source first, destination second; the destination's
    // previous contents are replaced. Text fields are cut to 31/63 bytes.
    static void CopyPoint(const PointRecord& src, PointRecord& dst);
    static void CopyMember(const MemberRecord& src, MemberRecord& dst);
    static void CopyDataSet(const DataSet& src, DataSet& dst);

    // Appends a copy of the element at the end of the container.
    static void AppendPoint(MemberRecord& member, const PointRecord& point);
    static void AppendMember(DataSet& set, const MemberRecord& member);

    // "检测" for kind 0, "监测" for every other value (UTF-8).
    static std::string GetKindText(uint8_t kind);

    static SYSTEMTIME StampToSystemTime(const DateTimeStamp& stamp);
    static void SystemTimeToStamp(const SYSTEMTIME& st, DateTimeStamp& stamp);

    // Decodes a point's JPEG bytes into a 640 x 480 grey image (jpegdecode.h).
    // True with `dest` (307200 bytes) filled; false with `dest` untouched.
    // With no `dest` the image is decoded and dropped.
    static bool DecodeJpeg(const uint8_t* bytes, uint8_t* dest, int64_t length);
};
