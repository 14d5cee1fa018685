// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Crc32.h"

#include <gtest/gtest.h>

#include <string>

// Pins Platform::Crc32 to known results, so that a changed polynomial, bit order, start value or
// final inversion shows up.
TEST(Crc32Test, GivesTheStandardCheckValues)
{
    EXPECT_EQ(Platform::Crc32(""), 0u);
    EXPECT_EQ(Platform::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Platform::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(Platform::Crc32("\xFF"), 0xFF000000u);
}
