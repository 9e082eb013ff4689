#include "systemclock.h"

#include <QDateTime>

SYSTEMTIME SystemTimeFromDateTime(const QDateTime& dt)
{
    SYSTEMTIME st;
    const QDate d = dt.date();
    const QTime t = dt.time();
    st.wYear = static_cast<uint16_t>(d.year());
    st.wMonth = static_cast<uint16_t>(d.month());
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
    return QDateTime(QDate(st.wYear, st.wMonth, st.wDay),
                     QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

SYSTEMTIME GetSystemTime()
{
    return SystemTimeFromDateTime(QDateTime::currentDateTimeUtc());
}

SYSTEMTIME GetLocalTime()
{
    return SystemTimeFromDateTime(QDateTime::currentDateTime());
}
