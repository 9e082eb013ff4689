/*
 * Writes a report of the ticked members to an xlsx sheet with libxlsxwriter. WriteExcelReport
 * first rejects a data set whose rows would exceed the caller's limit or the sheet's row maximum.
 * It then creates the workbook, with its temporary files in scratchFolder, adds four cell formats,
 * and hands rows to a ReportSheet that appends them. Each member takes six rows of information and
 * column titles, then one row per point. The first libxlsxwriter error stops further writing, and
 * the workbook is closed either way.
 */
#include "excelreport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <xlsxwriter.h>

#include "crevonappcore.h"
#include "exporttext.h"
#include "gbk.h"

namespace {

constexpr int kLastColumn = 5;  // columns A to F
constexpr int kMemberRows = 6;  // information rows and the title row

// Ties the program's row limit to libxlsxwriter's, so the check in WriteExcelReport matches what a
// sheet can take.
static_assert(EXCEL_SHEET_ROWS == LXW_ROW_MAX);

struct ReportFormats {
    lxw_format* left = nullptr;
    lxw_format* text = nullptr;
    lxw_format* width = nullptr;
    lxw_format* time = nullptr;
};

// A cell's text: the characters a sheet can hold, as UTF-8.
std::string CellText(const QString& text)
{
    return XmlCleanText(text).toStdString();
}

// Record fields are fixed-size GBK arrays, converted through QString to cell text.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return CellText(GbkToQString(field));
}

// Gregorian month lengths: 1900 (divisible by 100 but not 400) gives February 28 days, while 2000
// gives 29. month must be 1 to 12; IsPossibleTime checks that before calling.
int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A stamp failing any of these ranges is written by WritePoint as text instead of a datetime.
bool IsPossibleTime(const DateTimeStamp& s)
{
    return s.year >= 1900 && s.year <= 9999 && s.month >= 1 && s.month <= 12 && s.day >= 1
           && s.day <= DaysInMonth(s.year, s.month) && s.hour >= 0 && s.hour <= 23 && s.minute >= 0
           && s.minute <= 59 && s.second >= 0 && s.second <= 59;
}

class ReportSheet {
public:
    ReportSheet(lxw_worksheet* sheet, const ReportFormats& formats) : m_sheet(sheet), m_formats(formats) {}

    // The first error of any write so far; the rows after it are not written.
    lxw_error Error() const { return m_error; }

    // Advances m_row through the six information and title rows, then writes one row per point
    // numbered from 1, stopping between points once an error is recorded. An empty remark leaves
    // the parentheses out.
    void WriteMember(const MemberRecord& member)
    {
        std::string title = "构件：" + FieldText(member.name);
        if (member.remark[0] != '\0')
            title += "(" + FieldText(member.remark) + ")";
        MergedRow(title);
        MergedRow("构件类型：" + CCrevonAppCore::GetKindText(member.kind));
        MergedRow("测点数：" + std::to_string(member.pointCount));
        MergedRow("建立时间：" + FormatStampText(member.time));
        // Three pairs of merged cells on one row: maximum in A-B, minimum in C-D, average in E-F.
        Check(worksheet_merge_range(m_sheet, m_row, 0, m_row, 1, ("最大缝宽：" + FormatFixed2(member.maxWidth) + "mm").c_str(), nullptr));
        Check(worksheet_merge_range(m_sheet, m_row, 2, m_row, 3, ("最小缝宽：" + FormatFixed2(member.minWidth) + "mm").c_str(), nullptr));
        Check(worksheet_merge_range(m_sheet, m_row, 4, m_row, 5, ("平均缝宽：" + FormatFixed2(member.avgWidth) + "mm").c_str(), nullptr));
        ++m_row;
        Check(worksheet_write_string(m_sheet, m_row, 0, "测点序号", nullptr));
        Check(worksheet_write_string(m_sheet, m_row, 1, "测点号", nullptr));
        Check(worksheet_write_string(m_sheet, m_row, 2, "缝宽值(mm)", nullptr));
        Check(worksheet_merge_range(m_sheet, m_row, 3, m_row, 4, "测点时间", nullptr));
        Check(worksheet_write_string(m_sheet, m_row, 5, "备注", nullptr));
        ++m_row;
        int k = 0;
        for (const PointRecord& point : member.points) {
            if (m_error != LXW_NO_ERROR)
                return;
            WritePoint(++k, point);
        }
    }

private:
    // Keeps only the first error, so Error reports what went wrong first.
    void Check(lxw_error error)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    void MergedRow(const std::string& text)
    {
        Check(worksheet_merge_range(m_sheet, m_row, 0, m_row, kLastColumn, text.c_str(), nullptr));
        ++m_row;
    }

    void WritePoint(int k, const PointRecord& point)
    {
        Check(worksheet_write_number(m_sheet, m_row, 0, k, m_formats.left));
        Check(worksheet_write_string(m_sheet, m_row, 1, FieldText(point.number).c_str(), m_formats.text));
        // The width as its two-decimal text shows it; a width that is no
        // finite number stays that text.
        const std::string width = FormatFixed2(point.width);
        double value = 0.0;
        // The number written is parsed back from the two-decimal text, so the cell holds what the
        // report shows. If that text is "0.13", the cell gets 0.13, not the stored width.
        const auto parsed = std::from_chars(width.data(), width.data() + width.size(), value);
        if (std::isfinite(point.width) && parsed.ec == std::errc())
            Check(worksheet_write_number(m_sheet, m_row, 2, value, m_formats.width));
        else
            Check(worksheet_write_string(m_sheet, m_row, 2, width.c_str(), m_formats.width));
        // Merges D-E with an empty string first, then writes the time into D, the merged range's
        // first cell.
        Check(worksheet_merge_range(m_sheet, m_row, 3, m_row, 4, "", m_formats.time));
        const DateTimeStamp& t = point.time;
        if (IsPossibleTime(t)) {
            lxw_datetime when = {t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)};
            Check(worksheet_write_datetime(m_sheet, m_row, 3, &when, m_formats.time));
        } else {
            Check(worksheet_write_string(m_sheet, m_row, 3, (FormatStampText(t) + "  ").c_str(), m_formats.time));
        }
        Check(worksheet_write_string(m_sheet, m_row, 5, FieldText(point.remark).c_str(), nullptr));
        ++m_row;
    }

    lxw_worksheet* m_sheet;
    ReportFormats m_formats;
    // Continues across members, since one ReportSheet writes the whole report.
    lxw_row_t m_row = 0;
    lxw_error m_error = LXW_NO_ERROR;
};

// The rows the report of a ticked copy takes: six a member and one a point.
int64_t ReportRows(const DataSet& checked)
{
    int64_t rows = 0;
    for (const MemberRecord& member : checked.members)
        rows += kMemberRows + static_cast<int64_t>(member.points.size());
    return rows;
}

}  // namespace

bool WriteExcelReport(const DataSet& checked, const std::string& path, const std::string& scratchFolder,
                      int64_t sheetRows)
{
    // sheetRows is clamped to EXCEL_SHEET_ROWS, and a report that would not fit fails before any
    // workbook is created.
    if (ReportRows(checked) > std::min<int64_t>(sheetRows, EXCEL_SHEET_ROWS))
        return false;
    // A copy because options.tmpdir takes a non-const char*; it lives until the function returns,
    // past workbook_close.
    std::string scratch = scratchFolder;
    lxw_workbook_options options = {};
    options.tmpdir = scratch.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    ReportFormats formats;
    formats.left = workbook_add_format(workbook);
    formats.text = workbook_add_format(workbook);
    formats.width = workbook_add_format(workbook);
    formats.time = workbook_add_format(workbook);
    // A failure to create the sheet or any format closes the workbook and fails.
    if (!sheet || !formats.left || !formats.text || !formats.width || !formats.time) {
        workbook_close(workbook);
        return false;
    }
    format_set_align(formats.left, LXW_ALIGN_LEFT);
    // "@" makes the point number a text cell, and the width shows two decimals.
    format_set_num_format(formats.text, "@");
    format_set_num_format(formats.width, "0.00_ ");
    format_set_num_format(formats.time, "yyyy-m-d h:mm:ss");
    ReportSheet report(sheet, formats);
    for (const MemberRecord& member : checked.members) {
        if (report.Error() != LXW_NO_ERROR)
            break;
        report.WriteMember(member);
    }
    // The workbook is closed (and its memory freed) either way.
    const lxw_error closed = workbook_close(workbook);
    // The report succeeds only if every write and the close both succeeded.
    return report.Error() == LXW_NO_ERROR && closed == LXW_NO_ERROR;
}
