/*
 * Checks the crack-width calculation against exact float bit patterns. Each case builds a member
 * record whose calibration block holds span, scale and a threshold and factor table, and changes
 * one field. It then measures a horizontal line from the origin and compares the result with the
 * pixel length divided by span, times scale and the factor the table should pick. The cases cover
 * out-of-range span and scale falling back to 610 and 10, table lengths that switch correction off
 * or cut the scan short, and invalid thresholds taking the default pair.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

#include "crevonappcore.h"

namespace {

// Comparing bits makes EXPECT_EQ exact, so two floats that differ in the last place, or +0 and -0,
// fail. The copy assumes a float is 4 bytes.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Only the two end points of the PointRecord are set; the member supplies the calibration.
float Width(const MemberRecord& m, int x1, int y1, int x2, int y2)
{
    PointRecord p;
    p.x1 = x1; p.y1 = y1; p.x2 = x2; p.y2 = y2;
    return CCrevonAppCore::CalcCrackWidth(m, p);
}

// The width the calculation must give for a pixel length under default
// scale and span with one factor applied, rounded once to float.
float Expected(double pixels, float factor, double span = 610.0, double scale = 10.0)
{
    // Example: Expected(61, f) with defaults is 61 / 610 * 10 * f = 1.0 * f in double, cast to
    // float once.
    return static_cast<float>(pixels / span * scale * static_cast<double>(factor));
}

TEST(Width, WorkedValueWithDefaultCalibration)
{
    // The ends are 90 and 120 pixels apart, a 150-pixel length, which at 610 pixels per 10 units
    // is about 2.459 before the table's factor.
    EXPECT_EQ(Bits(Width(MemberRecord{}, 100, 100, 190, 220)), 0x401BD1A1u);
}

TEST(Width, EdgeCases)
{
    struct Case {
        const char* what;
        void (*setup)(CalibrationBlock&);
        int x2, y2;
        float expected;
    };
    // Lengths are chosen to land on round widths. With span 610 and scale 10, 610 pixels is 10,
    // 366 is 6 and 61 is 1. With span 1000 and 1000 pixels, the width equals the scale.
    const Case cases[] = {
        {"10 mm exceeds 9", [](CalibrationBlock&) {}, 610, 0, Expected(610, 1.001001f)},
        {"1 mm takes the 0.875 entry", [](CalibrationBlock&) {}, 61, 0, Expected(61, 0.98039216f)},
        {"coinciding ends", [](CalibrationBlock&) {}, 0, 0, 0.0f},
        {"exactly 9 mm goes to the 7 mm entry", [](CalibrationBlock& c) { c.span = 1000; c.scale = 9.0f; },
         1000, 0, 9.0f},
        {"0.35 mm is not corrected", [](CalibrationBlock& c) { c.span = 1000; c.scale = 0.35f; },
         1000, 0, static_cast<float>(1000.0 / 1000.0 * static_cast<double>(0.35f))},
        {"span 0 uses 610", [](CalibrationBlock& c) { c.span = 0; }, 610, 0, Expected(610, 1.001001f)},
        {"span -5 uses 610", [](CalibrationBlock& c) { c.span = -5; }, 610, 0, Expected(610, 1.001001f)},
        {"span 2500 uses 610", [](CalibrationBlock& c) { c.span = 2500; }, 610, 0, Expected(610, 1.001001f)},
        {"span 2000 is used", [](CalibrationBlock& c) { c.span = 2000; }, 610, 0,
         Expected(610, 0.9975062f, 2000)},
        {"scale 0.0005 gives 0", [](CalibrationBlock& c) { c.scale = 0.0005f; }, 610, 0, 0.0f},
        {"scale 150 uses 10", [](CalibrationBlock& c) { c.scale = 150.0f; }, 610, 0, Expected(610, 1.001001f)},
        {"scale -1 uses 10", [](CalibrationBlock& c) { c.scale = -1.0f; }, 610, 0, Expected(610, 1.001001f)},
        {"NaN scale uses 10", [](CalibrationBlock& c) { c.scale = std::numeric_limits<float>::quiet_NaN(); },
         610, 0, Expected(610, 1.001001f)},
        {"scale 100 is used", [](CalibrationBlock& c) { c.scale = 100.0f; }, 61, 0,
         Expected(61, 1.001001f, 610, 100)},
        {"table length 0: no correction", [](CalibrationBlock& c) { c.tableLength = 0; }, 61, 0,
         Expected(61, 1.0f)},
        {"table length -1: no correction", [](CalibrationBlock& c) { c.tableLength = -1; }, 61, 0,
         Expected(61, 1.0f)},
        {"table length 100: no correction", [](CalibrationBlock& c) { c.tableLength = 100; }, 61, 0,
         Expected(61, 1.0f)},
        {"table length 3 stops before 1 mm", [](CalibrationBlock& c) { c.tableLength = 3; }, 61, 0,
         Expected(61, 1.0f)},
        {"table length 3 still corrects 6 mm", [](CalibrationBlock& c) { c.tableLength = 3; }, 366, 0,
         Expected(366, 0.99667776f)},
        {"table length 40 acts as 11", [](CalibrationBlock& c) { c.tableLength = 40; }, 61, 0,
         Expected(61, 0.98039216f)},
        {"a negative threshold takes the default pair",
         [](CalibrationBlock& c) { c.thresholds[2] = -1.0f; c.factors[2] = 2.0f; }, 366, 0,
         Expected(366, 0.99667776f)},
        {"a NaN threshold takes the default pair",
         [](CalibrationBlock& c) { c.thresholds[2] = std::numeric_limits<float>::quiet_NaN(); c.factors[2] = 2.0f; },
         366, 0, Expected(366, 0.99667776f)},
        {"first exceeded threshold in table order wins",
         [](CalibrationBlock& c) { c.thresholds[0] = 0.5f; c.factors[0] = 2.0f; }, 366, 0, Expected(366, 2.0f)},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh record, so one setup's changes never reach the next case.
        MemberRecord m;
        c.setup(m.calibration);
        EXPECT_EQ(Bits(Width(m, 0, 0, c.x2, c.y2)), Bits(c.expected)) << c.what;
    }
}

TEST(Width, UsesDoubleDifferencesOfExtremeCoordinates)
{
    // int32 subtraction would overflow here; the ends are converted first.
    MemberRecord m;
    m.calibration.tableLength = 0;
    const float w = Width(m, INT32_MIN, 0, INT32_MAX, 0);
    // INT32_MAX minus INT32_MIN is 4294967295, exact in double; with the table off, the expected
    // width has no factor.
    EXPECT_EQ(Bits(w), Bits(static_cast<float>(4294967295.0 / 610.0 * 10.0)));
}

} // namespace
