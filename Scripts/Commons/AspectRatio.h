// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The screen's shape as the layout adapters see it: width / height rounded
// to two decimals, halves away from zero (1.125 -> 1.13).
class AspectRatio {
public:
    AspectRatio() = delete;
    static double Rounded(int width, int height);
    static double OfScreen();
    // Whether `ratio` differs enough from the last one applied to apply again.
    static bool Changed(double ratio, double previous) { return ratio - previous > 0.001 || previous - ratio > 0.001; }
};
