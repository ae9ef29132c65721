// SPDX-License-Identifier: MIT
// The constants the quick sine and the vector sine share: the reduction by pi and the
// sine's Taylor series.
#pragma once

namespace platform::sine_constants {

// 1/pi, and 1.5 * 2^52: adding it rounds a number below 2^51 to a whole one.
inline constexpr double kInvPi = 0x1.45f306dc9c883p-2;
inline constexpr double kRound = 0x1.8p52;
// pi = kPi1 + kPi2 + kPi3 + less than 2^-121: the first two of 32 significant bits, so
// k * kPi1 and k * kPi2 are exact for |k| < 2^21.
inline constexpr double kPi1 = 0x1.921fb544p+1;
inline constexpr double kPi2 = 0x1.0b4611a6p-33;
inline constexpr double kPi3 = 0x1.3198a2e037073p-68;
// The Taylor series of the sine to r^17: 1/n! correctly rounded, with its sign.
inline constexpr double kS3 = -0x1.5555555555555p-3, kS5 = 0x1.1111111111111p-7, kS7 = -0x1.a01a01a01a01ap-13,
                        kS9 = 0x1.71de3a556c734p-19, kS11 = -0x1.ae64567f544e4p-26,
                        kS13 = 0x1.6124613a86d09p-33, kS15 = -0x1.ae7f3e733b81fp-41,
                        kS17 = 0x1.952c77030ad4ap-49;

}  // namespace platform::sine_constants
