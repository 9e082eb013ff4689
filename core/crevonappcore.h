#pragma once
// The data operations of the measurement core. The Qt application object
// CCrevonApp derives from this class, so callers name them CCrevonApp::X;
// code below the GUI names them CCrevonAppCore::X.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records.h"
#include "systemtime.h"

struct EditRecord;
struct EditStack;
class ClipboardPort;
struct DisplaySettings;
struct PrintSettings;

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

    // Crack width in mm of the point's mark under the member's calibration:
    // pixel length scaled by scale/span, then corrected by the factor of the
    // first threshold it exceeds. Out-of-range calibration values fall back
    // to the defaults.
    static float CalcCrackWidth(const MemberRecord& member, const PointRecord& point);

    // Decodes a point's JPEG bytes into a 640 x 480 grey image (jpegdecode.h).
    // True with `dest` (307200 bytes) filled; false with `dest` untouched.
    // With no `dest` the image is decoded and dropped.
    static bool DecodeJpeg(const uint8_t* bytes, uint8_t* dest, int64_t length);

    // The display-settings file (displaysettings.h). Reading fills the record
    // and answers true when the file was found with its tag; fields it does
    // not hold keep their values. Writing replaces the file; false when it
    // could not be written (told as settingsfile.h says).
    static bool ReadDisplaySettings(DisplaySettings* settings);
    static bool WriteDisplaySettings(const DisplaySettings* settings);

    // The print-settings file (printsettings.h). Reading overlays what the
    // file holds on the record and brings it into range; true when the file
    // was found with its tag, otherwise the record is untouched. Writing
    // replaces the file; a failure is told as settingsfile.h says, not
    // returned.
    static bool ReadPrintSettings(PrintSettings* settings);
    static void WritePrintSettings(const PrintSettings* settings);

    // Edit engine (edit.h). ExecuteEdit performs the record on the data set
    // and leaves its inverse in the record; false only when a clipboard item
    // is needed and none of the record's level can be read (record and data
    // set are then unchanged).
    static bool ExecuteEdit(EditRecord& record, DataSet& set);
    static void CopyEditRecord(const EditRecord& src, EditRecord& dst);
    static void CopyEditStack(const EditStack& src, EditStack& dst);
    // Appends a copy of the record as the newest entry; the second form
    // takes the record over instead of copying it.
    static void PushEdit(EditStack& stack, const EditRecord& record);
    static void PushEdit(EditStack& stack, EditRecord&& record);
    // Removes one record; an index out of range removes the newest.
    static void RemoveEditAt(EditStack& stack, int index);
    // The ticked members with only their ticked points, each copy carrying
    // its source index; returns the number of points.
    static int GetCheckedDataSet(const DataSet& src, DataSet& dst);

    // Makes UTF-8 text usable as part of a file name: each backslash,
    // slash, colon, asterisk, question mark, double quote, angle bracket,
    // vertical bar and control character becomes '_'. Bytes of multibyte
    // characters are never touched.
    static void MakeValidFileName(std::string& text);

    // Private clipboard format (clipformat.h). PackEditRecord returns the
    // payload size, or -1 (empty payload) when it would not fit 32 bits.
    // UnpackEditRecord leaves the record unchanged when it fails.
    static int PackEditRecord(const EditRecord& record, std::vector<uint8_t>& payload);
    static bool UnpackEditRecord(EditRecord& record, const uint8_t* payload, size_t size);

    // The clipboard the engine reads and writes (clipboardport.h); none by
    // default, in which case nothing can be read and writes are dropped.
    static void SetClipboard(ClipboardPort* port);
    static ClipboardPort* GetClipboard();
    // Puts the record on the clipboard; false when it cannot.
    static bool WriteClipboardEdit(const EditRecord& record);
    // Sets the record's op to -1, then reads the clipboard item into it;
    // false (other fields as before) when none can be read.
    static bool ReadClipboardEdit(EditRecord& record);
    // The level of the clipboard item, -1 when none can be read.
    static int GetClipboardEditLevel();
};
