// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/SceneObject.h"
#include "Platform/Sdl/FontLibrary.h"
#include "Platform/Sdl/PngImage.h"
#include "Platform/Ui/TextLabel.h"
#include "tests/Platform/Sdl/SdlTestSupport.h"

#include <SDL_ttf.h>
#include <gmock/gmock.h>

#include <filesystem>

using namespace Platform;

namespace {

class FontFallbackTest : public Testing::SdlTest {};

std::string Texts(const std::vector<FontLibrary::Piece>& pieces)
{
    std::string out;
    for (const auto& piece : pieces) {
        out += "[" + piece.text + "]";
    }
    return out;
}

// Every character of every piece is one its face really has.
bool FacesHaveTheirCharacters(const std::vector<FontLibrary::Piece>& pieces)
{
    for (const auto& piece : pieces) {
        for (std::size_t offset = 0; offset < piece.text.size();) {
            std::size_t length = 1;
            char32_t c = TextRuns::Decode(piece.text, offset, length);
            if (!TextRuns::JoinsPrevious(c) && !TTF_GlyphIsProvided32(piece.font, c)) {
                return false;
            }
            offset += length;
        }
    }
    return true;
}

TEST_F(FontFallbackTest, CharactersAndikaLacksComeFromTheInstalledFacesInDrawingOrder)
{
    Open(100, 100);  // the window layer starts the font engine
    FontLibrary fonts;
    const TextStyle style{"Andika", 32, FontStyle::Normal};
    TTF_Font* andika = fonts.Get(style);
    ASSERT_NE(andika, nullptr);

    struct {
        const char* line;
        const char* pieces;  // left to right
        bool ownFaceOnly;
    } cases[] = {
        {"Leo", "[Leo]", true},
        {"Zoë", "[Zoë]", true},
        // Arabic and Hebrew in their own faces; the Latin part stays left.
        {"Leo سارة", "[Leo ][سارة]", false},
        // An Arabic line: the Latin name drawn left of the Arabic word it follows.
        {"سارة Leo", "[Leo][سارة ]", false},
        {"דוד", "[דוד]", false},
    };
    for (const auto& c : cases) {
        auto pieces = fonts.Pieces(style, c.line);
        EXPECT_EQ(Texts(pieces), c.pieces) << c.line;
        EXPECT_TRUE(FacesHaveTheirCharacters(pieces)) << c.line;
        bool own = std::all_of(pieces.begin(), pieces.end(), [&](const auto& piece) { return piece.font == andika; });
        EXPECT_EQ(own, c.ownFaceOnly) << c.line;
    }
    // One face per file and size: the same fallback face serves every line.
    auto first = fonts.Pieces(style, "سارة");
    auto second = fonts.Pieces(style, "علي");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].font, second[0].font);
    EXPECT_EQ(first[0].direction, TextDirection::RightToLeft);
    EXPECT_EQ(first[0].script, "Arab");
}

TEST_F(FontFallbackTest, PictographsUseTheColourFaceScaledToTheLine)
{
    Open(100, 100);
    FontLibrary fonts;
    const TextStyle style{"Andika", 32, FontStyle::Normal};
    auto pieces = fonts.Pieces(style, "Mia 🐱");
    ASSERT_EQ(Texts(pieces), "[Mia ][🐱]");
    if (pieces[1].font == pieces[0].font) {
        GTEST_SKIP() << "no colour emoji face installed (fonts-noto-color-emoji)";
    }
    EXPECT_EQ(pieces[0].scale, 1.0f);
    EXPECT_LT(pieces[1].scale, 1.0f);
    EXPECT_NEAR(static_cast<float>(TTF_FontHeight(pieces[1].font)) * pieces[1].scale,
                static_cast<float>(TTF_FontHeight(pieces[0].font)), 1.0f);
}

// One face per font file serves every size: each time it is handed out it
// measures as a face opened at that size alone would, fallback faces too,
// however the sizes follow each other.
TEST_F(FontFallbackTest, OneFacePerFileMeasuresAsAFaceOfEachSizeAlone)
{
    Open(100, 100);
    auto measure = [](FontLibrary& fonts, int size, const char* line) {
        TextStyle style{"Andika", size, FontStyle::Bold};
        TTF_Font* own = fonts.Get(style);
        std::vector<int> figures{TTF_FontHeight(own), TTF_FontAscent(own), TTF_FontLineSkip(own)};
        for (const FontLibrary::Piece& piece : fonts.Pieces(style, line)) {
            int width = 0;
            int height = 0;
            TTF_SizeUTF8(piece.font, piece.text.c_str(), &width, &height);
            figures.insert(figures.end(), {width, height, TTF_FontHeight(piece.font)});
        }
        return figures;
    };
    const int sizes[] = {29, 63, 29, 47, 63, 12, 47};
    const char* lines[] = {"Play with Leo", "Leo سارة", "Play with Leo", "Zoë שרה", "Leo سارة", "Leo", "Zoë שרה"};
    FontLibrary shared;
    TTF_Font* face = nullptr;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        FontLibrary alone;
        EXPECT_EQ(measure(shared, sizes[i], lines[i]), measure(alone, sizes[i], lines[i])) << sizes[i] << " " << lines[i];
        TTF_Font* now = shared.Get(TextStyle{"Andika", sizes[i], FontStyle::Bold});
        EXPECT_TRUE(face == nullptr || now == face) << "a second face for another size";
        face = now;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FontFallbackTest, MissingFallbackFacesAreSkippedQuietly)
{
    Open(100, 100);
    auto andika = FontLibrary::FindFile("Andika", FontStyle::Normal);
    ASSERT_TRUE(andika);
    // A system with Andika alone, as the browser build packs it.
    Testing::TemporaryFolder onlyAndika;
    std::filesystem::create_directories(onlyAndika.Path() / "andika");
    std::filesystem::copy_file(*andika, onlyAndika.Path() / "andika" / "Andika-Regular.ttf");
    log.Clear();
    FontLibrary fonts({onlyAndika.Path()});
    const TextStyle style{"Andika", 24, FontStyle::Normal};
    TTF_Font* own = fonts.Get(style);
    ASSERT_NE(own, nullptr);
    auto pieces = fonts.Pieces(style, "Mia سارة 🐱");
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece.font, own);
        EXPECT_EQ(piece.scale, 1.0f);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FontFallbackTest, ANameInPictographsIsDrawnInColourInsideItsLabel)
{
    Open(300, 100);
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" },
        { "type": "CanvasScaler", "referenceResolution": [300, 100], "matchWidthOrHeight": 0 } ],
      "children": [ { "name": "Name", "components": [ { "type": "LayoutRect", "anchorMax": [1, 1] },
          { "type": "TextLabel", "text": "🐱🐶", "fontSize": 48, "color": "#000000", "horizontalAlignment": "Center",
            "verticalAlignment": "Middle" } ] } ] })");
    Settle();
    FontLibrary probe;
    auto pieces = probe.Pieces(TextStyle{"Andika", 48, FontStyle::Normal}, "🐱");
    if (pieces.empty() || pieces[0].scale == 1.0f) {
        GTEST_SKIP() << "no colour emoji face installed (fonts-noto-color-emoji)";
    }
    std::string shot = (files.Path() / "emoji.png").string();
    ASSERT_TRUE(screen->SaveScreenshot(shot));
    auto image = PngImage::Load(shot);
    ASSERT_TRUE(image);
    // Coloured pixels (a black label drawn as boxes has none), and all of
    // them inside the text's height: the picture was scaled to the line.
    int coloured = 0;
    int outside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            Color c = image->At(x, y);
            bool tinted = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.25f;
            coloured += tinted ? 1 : 0;
            outside += tinted && (y < 10 || y > 90) ? 1 : 0;
        }
    }
    EXPECT_GT(coloured, 300);
    EXPECT_EQ(outside, 0);
}

}  // namespace
