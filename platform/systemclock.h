#pragma once
// The current time as a SYSTEMTIME record.

#include "systemtime.h"

// Coordinated universal time.
SYSTEMTIME GetSystemTime();
// The local time of the desktop.
SYSTEMTIME GetLocalTime();
