#include "systemclock.h"

#include <QDateTime>

namespace {

SYSTEMTIME FromDateTime(const QDateTime& dt)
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

}  // namespace

SYSTEMTIME GetSystemTime()
{
    return FromDateTime(QDateTime::currentDateTimeUtc());
}

SYSTEMTIME GetLocalTime()
{
    return FromDateTime(QDateTime::currentDateTime());
}
