#pragma once
// The bit patterns of the default calibration table: the nearest
// single-precision values, as a new member holds them and as every layout
// stores them.

#include <cstdint>

inline constexpr uint32_t kDefaultThresholdBits[11] = {
    0x41100000, 0x40e00000, 0x40a00000, 0x40400000, 0x3ff00000, 0x3fd00000,
    0x3fb00000, 0x3f900000, 0x3f600000, 0x3f200000, 0x3eb33333};
inline constexpr uint32_t kDefaultFactorBits[11] = {
    0x3f8020cd, 0x3f800000, 0x3f7f2646, 0x3f7f5c91, 0x3f7d7721, 0x3f7c64f5,
    0x3f7e4dfd, 0x3f7bf7f0, 0x3f7afafb, 0x3f800000, 0x3f762763};
