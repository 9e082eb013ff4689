/*
 * Converts between QDateTime and the SYSTEMTIME record field by field. The two current-time
 * functions only pass the current time through SystemTimeFromDateTime.
 */
#include "systemclock.h"

#include <QDateTime>
#include <algorithm>

SYSTEMTIME SystemTimeFromDateTime(const QDateTime& dt)
{
    SYSTEMTIME st;
    const QDate d = dt.date();
    const QTime t = dt.time();
    st.wYear = static_cast<uint16_t>(d.year());
    st.wMonth = static_cast<uint16_t>(d.month());
    // Qt numbers Monday 1 to Sunday 7, so modulo 7 turns Sunday into 0 and leaves Monday to
    // Saturday as 1 to 6.
    st.wDayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);  // 0 = Sunday
    st.wDay = static_cast<uint16_t>(d.day());
    st.wHour = static_cast<uint16_t>(t.hour());
    st.wMinute = static_cast<uint16_t>(t.minute());
    st.wSecond = static_cast<uint16_t>(t.second());
    st.wMilliseconds = static_cast<uint16_t>(t.msec());
    return st;
}

QDateTime DateTimeFromSystemTime(const SYSTEMTIME& st)
{
    const int month = std::clamp<int>(st.wMonth, 1, 12);
    // The month is clamped first so daysInMonth is asked of a valid month. For day 30 of February
    // in a non-leap year, lastDay is 28 and the day becomes 28.
    const int lastDay = QDate(st.wYear, month, 1).daysInMonth();
    const QDate date(st.wYear, month, std::clamp<int>(st.wDay, 1, lastDay > 0 ? lastDay : 31));
    const QTime time(std::min<int>(st.wHour, 23), std::min<int>(st.wMinute, 59), std::min<int>(st.wSecond, 59),
                     std::min<int>(st.wMilliseconds, 999));
    return QDateTime(date, time, Qt::UTC);
}

SYSTEMTIME GetSystemTime()
{
    return SystemTimeFromDateTime(QDateTime::currentDateTimeUtc());
}

SYSTEMTIME GetLocalTime()
{
    return SystemTimeFromDateTime(QDateTime::currentDateTime());
}
