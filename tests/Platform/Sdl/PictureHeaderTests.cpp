// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform;

namespace {

// One SVG header and the size expected from it; nullopt means no size may be reported.
struct SvgCase {
    const char* svg;
    std::optional<Vec2> size;
};

TEST(PictureHeaderTest, SvgSizeComesFromWidthHeightOrViewBox)
{
    // Inches and points convert at 96 pixels an inch, so 1in and 72pt both give 96. A missing side
    // is scaled from the view box: width 60 on a 30 by 20 box gives 60 * 20 / 30 = 40.
    const SvgCase cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 240"><rect/></svg>)", Vec2{320, 240}},
        {R"(<?xml version="1.0"?><!-- <svgish> --><svg width="100" height="50" viewBox="0 0 10 10">)", Vec2{100, 50}},
        {R"(<svg width='16000px' height='16000px'>)", Vec2{16000, 16000}},
        {R"(<svg width="1in" height="72pt">)", Vec2{96, 96}},
        // A relative or missing side keeps the view box's proportions.
        {R"(<svg width="100%" height="100%" viewBox="0,0,30,20">)", Vec2{30, 20}},
        {R"(<svg width="60" viewBox="0 0 30 20">)", Vec2{60, 40}},
        {R"(<svg height="10" viewBox="0 0 30 20">)", Vec2{15, 10}},
        {"<svg\n  viewBox=\" 0 0 1e2 50 \"\n>", Vec2{100, 50}},
        // stroke-width is not the width.
        {R"(<svg stroke-width="3" viewBox="0 0 8 4">)", Vec2{8, 4}},
        // No usable size.
        {R"(<svg width="100%">)", std::nullopt},
        {R"(<svg viewBox="0 0 -5 5">)", std::nullopt},
        {R"(<svg width="0" height="0">)", std::nullopt},
        {R"(<svg width="inf" height="10">)", std::nullopt},
        {R"(<svgs viewBox="0 0 5 5">)", std::nullopt},
        {R"(<svg viewBox="0 0 5 5")", std::nullopt},
        {"", std::nullopt},
    };
    for (const SvgCase& c : cases) {
        SCOPED_TRACE(c.svg);
        auto size = SvgNaturalSize(c.svg);
        // A mismatch ends the whole test here, so when size holds a value below, c.size does too
        // and may be dereferenced.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_FLOAT_EQ(size->x, c.size->x);
            EXPECT_FLOAT_EQ(size->y, c.size->y);
        }
    }
}

TEST(PictureHeaderTest, PngSizeComesFromItsHeader)
{
    // The explicit length of 24 is needed because the literal holds zero bytes, at which a plain C
    // string would end. Width is in bytes 16 to 19, big-endian: 0x012c is 300.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x2c\0\0\0\x64", 24);
    auto size = PngNaturalSize(header);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->x, 300.0f);
    EXPECT_EQ(size->y, 100.0f);
    // Twenty bytes keep the whole width but lose the height.
    EXPECT_FALSE(PngNaturalSize(header.substr(0, 20)));
    std::string zero = header;
    // Clearing the two non-zero width bytes leaves 0 by 100, which must count as no size.
    zero[19] = '\0';
    zero[18] = '\0';
    EXPECT_FALSE(PngNaturalSize(zero));
    // Longer than 24 bytes, so the signature has to reject it rather than the length.
    EXPECT_FALSE(PngNaturalSize("GIF89a not a png at all...."));
}

}  // namespace
