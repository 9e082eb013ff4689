#pragma once
// The current time as a SYSTEMTIME record, and SYSTEMTIME to and from QDateTime.

#include "systemtime.h"

class QDateTime;

// Coordinated universal time.
SYSTEMTIME GetSystemTime();
// The local time of the desktop.
SYSTEMTIME GetLocalTime();

// A date and time as a SYSTEMTIME (day of week 0 = Sunday), its own fields
// whatever the QDateTime's time zone.
SYSTEMTIME SystemTimeFromDateTime(const QDateTime& dt);
// A SYSTEMTIME as a wall-clock QDateTime in UTC, a zone without
// daylight-saving gaps, so every time of day exists. A date that does not
// exist (30 February, day 0) becomes the nearest real one in its month;
// fields past their range are held at their limit.
QDateTime DateTimeFromSystemTime(const SYSTEMTIME& st);
