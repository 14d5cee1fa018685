// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/AspectRatio.h"

#include "Platform/Core/Application.h"

#include <cmath>

// Gives width over height to two decimals, or 0.0 when the height is not positive, which also
// avoids dividing by zero.
double AspectRatio::Rounded(int width, int height)
{
    if (height <= 0) {
        return 0.0;
    }
    double ratio = static_cast<double>(width) / static_cast<double>(height);
    // 1920 by 1080 is 1.777..., scaled and rounded to 178, then 1.78.
    return std::round(ratio * 100.0) / 100.0;
}

double AspectRatio::OfScreen() { return Rounded(Platform::Application::ScreenWidth(), Platform::Application::ScreenHeight()); }
