// SPDX-License-Identifier: MIT
// Numbers as the program shows them in its readings: where one stands in a line, and how
// precise it claims to be.
#pragma once

#include <string>

// Half a unit of the last digit other than 0 that a shown number has ("8.4": 0.05,
// "1.5e+09": 5e7, "1000000": 5e5; "0": 0.05), and at least `least`: how far from its
// value a number honestly rounded may be shown.
long double shown_rounding(const std::string& number, long double least);

// The word after `label` in `text`, up to the next space; empty without the label.
std::string word_after(const std::string& text, const std::string& label);
