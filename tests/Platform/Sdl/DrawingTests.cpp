// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Sdl/FontLibrary.h"
#include "Platform/Sdl/PngImage.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/TextLabel.h"
#include "tests/Platform/Sdl/SdlTestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace Platform;

namespace {

// A red square (upper left), a star picture (upper right) and a label (bottom),
// at one pixel per unit on a 400 x 300 screen.
const char* kScene = R"({ "name": "Ui", "components": [ { "type": "Canvas" },
    { "type": "CanvasScaler", "referenceResolution": [400, 300], "matchWidthOrHeight": 0 } ],
  "children": [
    { "name": "Red", "components": [ { "type": "LayoutRect", "anchorMin": [0, 0.5], "anchorMax": [0.5, 1] },
        { "type": "ImageWidget", "color": "#ff0000" } ] },
    { "name": "Star", "components": [ { "type": "LayoutRect", "anchorMin": [0.75, 0.75], "anchorMax": [0.75, 0.75], "size": [100, 100] },
        { "type": "ImageWidget", "picture": "Pictures/Star", "keepAspect": true } ] },
    { "name": "Label", "components": [ { "type": "LayoutRect", "anchorMax": [1, 0.5] },
        { "type": "TextLabel", "text": "Hello", "fontSize": 64, "color": "#000000", "horizontalAlignment": "Center",
          "verticalAlignment": "Middle" } ] } ] })";

// Compares red, green and blue one by one and leaves alpha out, so a see-through colour matches an
// opaque one. The default tolerance of 0.08 is about 20 of 255 steps, room for rounding and
// smoothing.
bool Near(Color a, Color b, float tolerance = 0.08f)
{
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Visits whole pixels from the area's corner up to but not including its far edge: {250, 25, 100,
// 100} covers x 250 to 349 and y 25 to 124, 10,000 pixels. Nothing is clipped here, so callers
// pass an area that lies inside the image.
int Count(const PngImage& image, const Rect& area, const std::function<bool(Color)>& wanted)
{
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            count += wanted(image.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Adds nothing of its own: the screen, window, log and temporary folder that the tests use without
// declaring them are inherited.
class DrawingTest : public Testing::SdlTest {};

// Checks go through a saved PNG that is loaded again, so drawing, saving and loading must all work
// for the colours to come out right.
TEST_F(DrawingTest, ScreenshotShowsFillsPicturesAndText)
{
    Open(400, 300);
    Load(kScene);
    Settle();
    std::string file = (files.Path() / "frame.png").string();
    ASSERT_TRUE(screen->SaveScreenshot(file));
    auto image = PngImage::Load(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 400);
    EXPECT_EQ(image->Height(), 300);
    // Anchors count upwards from the bottom while image rows count downwards: Red's 0.5 to 1 is
    // the upper half, x 0 to 200 and y 0 to 150 here, and (50, 50) lies well inside.
    EXPECT_TRUE(Near(image->At(50, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(image->At(350, 250), {1, 1, 1, 1}));  // cleared to white where nothing is
    // The star's golden inside, and no gold outside its square.
    auto gold = [](Color c) { return c.r > 0.9f && c.g > 0.55f && c.g < 0.95f && c.b < 0.45f; };
    // The star is 100 units wide around (0.75, 0.75), so its square runs from x 250 to 350 and y
    // 25 to 125. 1500 asks for 15% of it to be gold.
    EXPECT_GT(Count(*image, {250, 25, 100, 100}, gold), 1500);
    // The area searched is the lower right quarter, which starts at y 150, below the star's
    // square.
    EXPECT_EQ(Count(*image, {200, 150, 200, 150}, gold), 0);
    // Black letters on white in the middle of the lower half, not a filled box.
    auto dark = [](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; };
    // The area is 200 x 110, 22,000 pixels around the centred text. More than 600 dark ones show
    // that letters were drawn, and fewer than 11,000 rule out a solid block.
    int letters = Count(*image, {100, 170, 200, 110}, dark);
    EXPECT_GT(letters, 600);
    EXPECT_LT(letters, 200 * 110 / 2);
}

// The counters add up over the life of the drawing layer, so each stage compares them with what
// the stages before it left.
TEST_F(DrawingTest, PicturesAndTextAreRasterisedOnceAtTheSizeShown)
{
    Open(400, 300);
    Load(kScene);
    Settle();
    auto& drawing = window->Drawing();
    // Plain auto makes a copy. With a reference, before could move along with the live counters
    // and the comparison of framesDrawn further down would mean nothing.
    auto before = drawing.Count();
    EXPECT_EQ(before.picturesRasterised, 1);
    EXPECT_EQ(before.textsRendered, 1);
    // Takes the first picture command for the star. Red is an ImageWidget too, but it has only a
    // colour and must not turn up as a picture.
    auto star = std::find_if(screen->LastDrawList().begin(), screen->LastDrawList().end(),
                             [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Picture; });
    ASSERT_NE(star, screen->LastDrawList().end());
    EXPECT_EQ(star->rasterWidth, 100);
    EXPECT_EQ(star->rasterHeight, 100);

    // Drawing again makes nothing new; a picture's tint neither.
    screen->Invalidate();
    Step();
    // Half transparency changes how the star looks but not its raster. No Invalidate() follows, so
    // the new colour has to bring about the next frame by itself.
    engine().Find("Ui/Star")->GetComponent<ImageWidget>()->SetColor({1, 1, 1, 0.5f});
    Step();
    auto after = drawing.Count();
    // Exactly two more frames: without this check the unchanged counters below could simply mean
    // that nothing was drawn.
    EXPECT_EQ(after.framesDrawn, before.framesDrawn + 2);
    EXPECT_EQ(after.picturesRasterised, 1);
    EXPECT_EQ(after.textsRendered, 1);

    // New text renders once, and so does a new text colour (baked in: tinting
    // while drawing is the software renderer's slowest path).
    engine().Find("Ui/Label")->GetComponent<TextLabel>()->SetText("Hello again");
    // Three steps rather than one, so that a text rendered again on each frame would push the
    // count past 2.
    Step(3);
    EXPECT_EQ(drawing.Count().textsRendered, 2);
    engine().Find("Ui/Label")->GetComponent<TextLabel>()->SetColor({0, 0, 1, 1});
    Step(3);
    EXPECT_EQ(drawing.Count().textsRendered, 3);
    // A screen twice as large rasterises the picture at twice the size.
    screen->SetSize(800, 600);
    // The scaler's reference is 400 x 300, so at 800 x 600 one unit covers two pixels and the
    // star's 100 units need a raster 200 wide.
    Step();
    // Searched for again because the earlier iterator belongs to the draw list of a frame before
    // the resize.
    star = std::find_if(screen->LastDrawList().begin(), screen->LastDrawList().end(),
                        [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Picture; });
    EXPECT_EQ(star->rasterWidth, 200);
    EXPECT_EQ(drawing.Count().picturesRasterised, 2);
}

// A picture command straight to the drawing layer, for files the test writes.
DrawCommand PictureAt(const std::string& file, Rect rect, int rasterWidth, int rasterHeight)
{
    DrawCommand command;
    command.kind = DrawCommand::Kind::Picture;
    command.rect = rect;
    // The clip is the whole 400 x 300 screen, so tests using this helper open and draw at that
    // size.
    command.clip = {0, 0, 400, 300};
    // White leaves the picture's own colours as they are, which the pixel checks rely on.
    command.color = {1, 1, 1, 1};
    command.picture = file;
    // The raster size is separate from the rectangle, so a test can ask for a raster far larger
    // than the area it is shown in.
    command.rasterWidth = rasterWidth;
    command.rasterHeight = rasterHeight;
    return command;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the next line reads the file. Existing content is replaced.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// An SVG file of one square `side` units across in one colour ("#0000ff").
std::string WriteSquare(const std::filesystem::path& file, int side, const std::string& colour)
{
    // Width, height and view box all use the same number, so one unit is one pixel and the square
    // fills the picture to its edges.
    Write(file, fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">)"
                            R"(<rect width="{0}" height="{0}" fill="{1}"/></svg>)",
                            side, colour));
    return file.string();
}

TEST_F(DrawingTest, HugePictureIsSizedFromItsHeaderAndDrawnWithinTheCap)
{
    Open(400, 300);
    std::string huge = WriteSquare(files.Path() / "huge.svg", 16000, "#0000ff");
    auto& drawing = window->Drawing();
    auto size = drawing.PictureSize(huge);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->x, 16000.0f);
    EXPECT_EQ(size->y, 16000.0f);
    // Asking for the size must not decode the picture: the counter is still 0 here.
    EXPECT_EQ(drawing.Count().picturesRasterised, 0);

    // Asked far wider than any screen: rasterised smaller, stretched, said once.
    DrawList list{PictureAt(huge, {0, 0, 400, 300}, 100000, 300)};
    drawing.Draw(list, 400, 300);
    // The same list once more: the smaller raster has to be found again under the size that was
    // asked for, and the error must not be repeated.
    drawing.Draw(list, 400, 300);
    EXPECT_EQ(drawing.Count().picturesRasterised, 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError(huge));
    std::string shot = (files.Path() / "huge.png").string();
    ASSERT_TRUE(drawing.SaveScreenshot(shot));
    auto image = PngImage::Load(shot);
    ASSERT_TRUE(image);
    // A blue centre shows that the reduced raster was stretched over the full rectangle.
    EXPECT_TRUE(Near(image->At(200, 150), {0, 0, 1, 1}));
    // The error was expected, so it is taken out and the log is empty when the test ends.
    log.Clear();
}

TEST_F(DrawingTest, PictureThatCannotBeDrawnShowsATileAndIsReportedOnce)
{
    Open(400, 300);
    std::string broken = (files.Path() / "broken.svg").string();
    Write(broken, "not a picture");
    std::string missing = (files.Path() / "missing.svg").string();
    auto& drawing = window->Drawing();
    drawing.SetClearColor({1, 1, 1, 1});
    // Two raster sizes make four failing requests for two files. Errors are counted per file, so
    // the second size must add none.
    for (int size : {100, 120}) {
        drawing.Draw({PictureAt(broken, {0, 0, 200, 300}, size, size), PictureAt(missing, {200, 0, 200, 300}, size, size)}, 400, 300);
    }
    EXPECT_EQ(log.Errors().size(), 2u);
    std::string shot = (files.Path() / "tiles.png").string();
    ASSERT_TRUE(drawing.SaveScreenshot(shot));
    auto image = PngImage::Load(shot);
    ASSERT_TRUE(image);
    // These are the middles of the two rectangles: the broken file covers x 0 to 200, the missing
    // one x 200 to 400.
    for (int x : {100, 300}) {
        Color at = image->At(x, 150);
        EXPECT_LT(at.r, 0.95f) << "at x " << x;  // not the white background
        EXPECT_TRUE(Near(at, {0.82f, 0.84f, 0.88f, 1}));
    }
    log.Clear();
}

TEST_F(DrawingTest, MissingPictureResourceShowsATile)
{
    Open(400, 300);
    Load(R"({ "name": "Ui", "components": [ { "type": "Canvas" },
        { "type": "CanvasScaler", "referenceResolution": [400, 300], "matchWidthOrHeight": 0 } ],
      "children": [ { "name": "Gap", "components": [ { "type": "LayoutRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [100, 100] },
        { "type": "ImageWidget", "picture": "Pictures/NoSuchPicture", "keepAspect": true } ] } ] })");
    Settle();
    // Forces one more frame after the scene has settled, so that an error reported on every frame
    // would be counted twice.
    screen->Invalidate();
    Step();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError("Pictures/NoSuchPicture"));
    std::string shot = (files.Path() / "gap.png").string();
    ASSERT_TRUE(screen->SaveScreenshot(shot));
    auto image = PngImage::Load(shot);
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->At(200, 150), {0.82f, 0.84f, 0.88f, 1}));
    // The widget is 100 x 100 around the centre, x 150 to 250 and y 100 to 200, so the corner must
    // not have the tile's colour.
    EXPECT_FALSE(Near(image->At(10, 10), {0.82f, 0.84f, 0.88f, 1}));
    log.Clear();
}

// Past the texture budget the least recently drawn pictures are dropped (their
// textures with them); one drawn again is rasterised again and still shows.
TEST_F(DrawingTest, PicturesPastTheBudgetAreDroppedAndComeBackWhenDrawnAgain)
{
    Open(400, 300);
    std::string green = WriteSquare(files.Path() / "green.svg", 10, "#00ff00");
    auto& drawing = window->Drawing();
    // Opaque at 3000 x 3000: about 72 MB each with its opaque middle, so two pass the 128 MiB budget.
    DrawList first{PictureAt(green, {0, 0, 400, 300}, 3000, 3000)};
    // One pixel wider is enough to need a raster of its own from the same file. Together the two
    // take about 144 MB, and 128 MiB is about 134 MB.
    DrawList second{PictureAt(green, {0, 0, 400, 300}, 3001, 3000)};
    drawing.Draw(first, 400, 300);
    drawing.Draw(second, 400, 300);  // the first is dropped after this frame
    drawing.Draw(second, 400, 300);
    // Still 2 after the third draw: the picture just drawn was kept, and the older one made room.
    EXPECT_EQ(drawing.Count().picturesRasterised, 2);
    drawing.Draw(first, 400, 300);
    EXPECT_EQ(drawing.Count().picturesRasterised, 3);
    std::string shot = (files.Path() / "again.png").string();
    ASSERT_TRUE(drawing.SaveScreenshot(shot));
    auto image = PngImage::Load(shot);
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->At(200, 150), {0, 1, 0, 1}));
    drawing.Draw(second, 400, 300);  // dropped in turn when the first came back
    EXPECT_EQ(drawing.Count().picturesRasterised, 4);
}

TEST_F(DrawingTest, AndikaMeasuresTheText)
{
    ASSERT_TRUE(FontLibrary::FindFile("Andika", FontStyle::Normal)) << "fonts-sil-andika is a dependency";
    ASSERT_TRUE(FontLibrary::FindFile("Andika", FontStyle::Bold));
    Open(200, 200);
    TextStyle regular{"Andika", 48, FontStyle::Normal};
    TextStyle bold{"Andika", 48, FontStyle::Bold};
    auto& drawing = window->Drawing();
    float narrow = drawing.Width(regular, "iiii");
    float wide = drawing.Width(regular, "WWWW");
    EXPECT_GT(narrow, 0.0f);
    EXPECT_GT(wide, narrow * 2.0f);  // a real font, not a fixed width per character
    // Same family, size and word, so only the style can make the difference: the bold face must
    // really be in use.
    EXPECT_GT(drawing.Width(bold, "Story"), drawing.Width(regular, "Story"));
    EXPECT_GT(drawing.LineHeight(regular), 48.0f);
    EXPECT_FLOAT_EQ(drawing.Width(regular, ""), 0.0f);
}

}  // namespace

namespace {

TEST_F(DrawingTest, AMissingFamilyFallsBackToAnySystemFaceOrSaysTextCannotBeDrawn)
{
    Open(100, 100);  // the window layer starts the font engine
    auto andika = FontLibrary::FindFile("Andika", FontStyle::Normal);
    // Stops the test here if the font is not installed, because the path is dereferenced for the
    // copy below.
    ASSERT_TRUE(andika);
    Testing::TemporaryFolder withOneFace;
    std::filesystem::create_directories(withOneFace.Path() / "other");
    // The new name gives no hint of the family, and the extra folder shows that the search goes
    // into subfolders.
    std::filesystem::copy_file(*andika, withOneFace.Path() / "other" / "Face.ttf");
    Testing::TemporaryFolder withNone;
    const TextStyle missing{"NoSuchFamily", 20, FontStyle::Bold};

    log.Clear();
    {
        FontLibrary fonts({withOneFace.Path()});
        EXPECT_NE(fonts.Get(missing), nullptr);
        // Another size of the same missing family also gets a face, but the single error counted
        // below means it is not reported again.
        EXPECT_NE(fonts.Get(TextStyle{"NoSuchFamily", 30, FontStyle::Bold}), nullptr);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError("using " + (withOneFace.Path() / "other" / "Face.ttf").string() + " instead"));

    log.Clear();
    // A new library, so nothing found or reported by the one above carries over. Its folder is
    // empty, and Get() must answer with null.
    FontLibrary fonts({withNone.Path()});
    EXPECT_EQ(fonts.Get(missing), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError("no other font can be found: text in NoSuchFamily cannot be drawn"));
}

}  // namespace
