#pragma once
// The current time as a SYSTEMTIME record, and SYSTEMTIME to and from QDateTime.

#include "systemtime.h"

class QDateTime;

// Coordinated universal time.
SYSTEMTIME GetSystemTime();
// The local time of the desktop.
SYSTEMTIME GetLocalTime();

// A date and time as a SYSTEMTIME (day of week 0 = Sunday), and back.
SYSTEMTIME SystemTimeFromDateTime(const QDateTime& dt);
QDateTime DateTimeFromSystemTime(const SYSTEMTIME& st);
