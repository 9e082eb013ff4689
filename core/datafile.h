#pragma once
// The data file (.trb): one or two data sets of fixed-layout little-endian
// records, each point followed by its JPEG bytes.
//
//   data set: magic[20] "QEL_PQM_ANA", int32 version (1 or 2),
//             int32 memberCount (version 2 only; version 1 holds one member),
//             then each member record followed by its points
//   member:   318 bytes     point: 170 bytes, then imageLength JPEG bytes
//
// The document derives from CDataFileIO, so these are also reachable as
// CCrevonDoc::ReadDataSet and so on.
//
// Reading follows the archive's short-read rule: a field the data no longer
// supplies keeps the value it had before the read (a partly supplied field
// gets the supplied bytes over its old ones), and image bytes past the end
// are zero. Text fields always end with a NUL in their last byte after a read.

#include <cstddef>
#include <cstdint>

#include "archive.h"
#include "records.h"

class CDataFileIO {
public:
    static constexpr int32_t MAX_MEMBERS = 100000;        // inclusive
    static constexpr int32_t MAX_POINTS = 100000;         // per member, inclusive
    static constexpr int32_t MAX_IMAGE_BYTES = 10000000;  // per point, inclusive

    static constexpr size_t HEADER_SIZE = 24;
    static constexpr size_t MEMBER_RECORD_SIZE = 318;
    static constexpr size_t POINT_RECORD_SIZE = 170;
    static constexpr size_t CALIBRATION_SIZE = 200;
    static constexpr size_t AUTO_READING_SIZE = 40;
    static constexpr size_t DATE_TIME_SIZE = 8;

    // Reads and checks a header; on success copies it into set.header and
    // returns the version (1 or 2), otherwise returns -1 and leaves the set
    // untouched.
    static int ReadHeader(CArchive& ar, DataSet& set);
    // Reads a whole data set. false when the header is refused (the set is
    // unchanged) or a count or length is out of range (the set is left empty
    // with the file's header). `ended`, when given, tells whether the data
    // ended before the records the set announces were complete (inside a
    // member or point record or an image, or before a member or point its
    // count announces): such a set still reads as described above.
    static bool ReadDataSet(CArchive& ar, DataSet& set, bool* ended = nullptr);
    // The same, for the second data set of a file: an image whose bytes
    // equal those of the point at the same member and point index of
    // `twin` shares that point's (immutable) buffer instead of a copy.
    static bool ReadDataSet(CArchive& ar, DataSet& set, const DataSet& twin, bool* ended = nullptr);
    // Frees the member's points and reads its 318-byte record (the points
    // follow in the file and are read by the caller). Reads nothing unless
    // version is 1 or 2.
    static void ReadMember(CArchive& ar, MemberRecord& member, int version);
    // Frees the point's image and reads its record and image. false when the
    // image length is above MAX_IMAGE_BYTES (imageLength is then 0), or when
    // version is neither 1 nor 2 (nothing read).
    static bool ReadPoint(CArchive& ar, PointRecord& point, int version);
    static void ReadDateTime(CArchive& ar, DateTimeStamp& stamp);

    // Writes the header as every file gets it: "QEL_PQM_ANA" padded with
    // zeros and version 2 (the only layout the writer produces).
    static void WriteHeader(CArchive& ar, const DataSet& set);
    // Header, int32 member count, then every member followed by its points.
    static void WriteDataSet(CArchive& ar, const DataSet& set);
    // The 318-byte member record alone.
    static void WriteMember(CArchive& ar, const MemberRecord& member);
    // The 170-byte point record, then imageLength image bytes when above 0
    // (zeros for any bytes the point does not hold).
    static void WritePoint(CArchive& ar, const PointRecord& point);
    static void WriteDateTime(CArchive& ar, const DateTimeStamp& stamp);
};
