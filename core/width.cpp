/*
 * Turns a point's end coordinates into a crack width: their distance over the calibration span
 * times the scale, corrected by the factor of the first table threshold exceeded; out-of-range
 * calibration values take the defaults.
 */
#include <cmath>

#include "crevonappcore.h"

float CCrevonAppCore::CalcCrackWidth(const MemberRecord& member, const PointRecord& point)
{
    const CalibrationBlock defaults;
    const CalibrationBlock& cal = member.calibration;

    // A span outside (0, 2000] takes the default.
    const double span = (cal.span <= 0 || cal.span > 2000) ? defaults.span : cal.span;
    // Written so that a NaN scale also falls back.
    const double scale = (cal.scale >= 0.0f && cal.scale <= 100.0f) ? cal.scale : defaults.scale;
    if (std::fabs(scale) < 0.001)
        return 0.0f;

    const double dx = static_cast<double>(point.x2) - static_cast<double>(point.x1);
    const double dy = static_cast<double>(point.y2) - static_cast<double>(point.y1);
    // E.g. dx 3, dy 4, span 100, scale 20: 5 / 100 * 20 = 1.0.
    double d = std::sqrt(dx * dx + dy * dy) / span * scale;

    const int n = cal.tableLength;
    if (d > 0.0 && n >= 1 && n <= 99) {
        const int entries = n < 11 ? n : 11;
        for (int i = 0; i < entries; ++i) {
            float threshold = cal.thresholds[i];
            float factor = cal.factors[i];
            // An out-of-range threshold swaps in the default threshold and factor together.
            if (!(threshold >= 0.0f && threshold <= 100.0f)) {
                threshold = defaults.thresholds[i];
                factor = defaults.factors[i];
            }
            if (d > static_cast<double>(threshold)) {
                d *= static_cast<double>(factor);
                break;
            }
        }
    }
    return static_cast<float>(d);
}
