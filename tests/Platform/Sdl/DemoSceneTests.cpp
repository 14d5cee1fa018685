// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Sdl/PngImage.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/ScriptRunner.h"
#include "Platform/Ui/ScrollView.h"
#include "tests/Platform/Sdl/SdlTestSupport.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

using namespace Platform;
using ::testing::HasSubstr;

namespace {

// Loads the demo scene on a headless screen and checks it from outside, through pixels of a saved
// screenshot, through text scripts that tap, type and drag, and through object rectangles after a
// resize. Tests call Start first, which opens the screen, loads the scene and lets it settle; only
// then do path lookups and rectangles mean anything. Script tests hand the runner a callback to
// Step, so frames advance only when the script asks for them.
class DemoSceneTest : public Testing::SdlTest {
protected:
    // The demo on a tall phone's screen (or a quarter of it, where only the
    // behaviour counts and every frame's drawing would slow the test down).
    void Start(int width = 1080, int height = 2340)
    {
        Open(width, height);
        ASSERT_TRUE(LoadScene("Scenes/Demo"));
        Settle();
    }
    // Both lookups are dereferenced, so the path must name an object that exists and has a
    // rectangle on screen.
    Rect WindowRect(const std::string& path) { return *screen->WindowRectOf(*Find(path)); }
};

TEST_F(DemoSceneTest, HeadlessScreenshotShowsTextAndPictures)
{
    // Full size matters here: the pixel counts and the offsets of a few pixels below are fitted to
    // 1080 by 2340.
    Start();
    std::string file = (files.Path() / "demo.png").string();
    ASSERT_TRUE(screen->SaveScreenshot(file));
    auto image = PngImage::Load(file);
    ASSERT_TRUE(image);
    auto at = [&](Vec2 point) { return image->At(static_cast<int>(point.x), static_cast<int>(point.y)); };
    // Samples every second pixel in both directions, about a quarter of the area: 100 by 40 pixels
    // give 50 * 20 = 1000 samples. The thresholds below count samples, not pixels.
    auto count = [&](const Rect& area, auto wanted) {
        int found = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); y += 2) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); x += 2) {
                found += wanted(image->At(x, y)) ? 1 : 0;
            }
        }
        return found;
    };
    // The title is dark purple Andika on the cream background.
    Rect title = WindowRect("Demo/Title");
    int purple = count(title, [](Color c) { return c.r < 0.35f && c.g < 0.3f && c.b > 0.35f && c.b < 0.6f; });
    EXPECT_GT(purple, 300);
    // Dividing by 4 gives the number of samples, by 3 a third of them. A title of 600 by 60 may
    // have fewer than 3000 purple samples, so a solid purple box fails where thin letters pass.
    EXPECT_LT(purple, static_cast<int>(title.width * title.height / 4 / 3));
    // The orange button with its white caption; its very corner is rounded off.
    Rect button = WindowRect("Demo/Controls/ShowPanel");
    // Twelve pixels in at half height lies clear of the rounded corners.
    Color fill = at({button.x + 12, button.Center().y});
    EXPECT_GT(fill.r, 0.95f);
    EXPECT_NEAR(fill.g, 0.54f, 0.05f);
    EXPECT_GT(count(button, [](Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }), 200);
    EXPECT_LT(at({button.x + 1, button.y + 1}).b, at({button.x - 6, button.y - 6}).b + 0.05f);
    // Green tells the two apart: about 0.54 on the button, about 0.965 on the background.
    EXPECT_GT(at({button.x + 1, button.y + 1}).g, 0.9f);  // background there, not orange
    // The first card's picture (a football: blue patches) and its label.
    Rect picture = WindowRect("Demo/Cards/Content/Card00/Picture");
    EXPECT_GT(count(picture, [](Color c) { return c.b > 0.8f && c.r < 0.45f && c.g < 0.55f; }), 100);
    Rect name = WindowRect("Demo/Cards/Content/Card00/Name");
    EXPECT_GT(count(name, [](Color c) { return c.r < 0.4f && c.b > 0.35f; }), 50);
    // Cards below the viewport are cut off, not drawn over the frame's bottom margin.
    Rect cards = WindowRect("Demo/Cards");
    // Ten pixels under the list's lower edge, where a card that was not clipped would show instead
    // of cream.
    Color margin = at({cards.Center().x, cards.YMax() + 10});
    EXPECT_NEAR(margin.r, 1.0f, 0.02f);
    EXPECT_NEAR(margin.g, 0.965f, 0.02f);
}

TEST_F(DemoSceneTest, ScriptRunsAgainstTheDemo)
{
    Start(540, 1170);
    // The first tap on Dogs lands on the open panel's backdrop and only closes it, so Dogs still
    // prints on=false; the second tap reaches the tab. Backspace must remove the whole ë, which is
    // two bytes in UTF-8, for the name to end as "Zoe". The print after quit names no object of
    // the demo, so the run can return 0 only if quit really stops the script.
    std::istringstream script(R"(# the panel opens over everything and its backdrop takes the touches
print Demo/Panel
print Demo/Panel/Card/Close
tap Demo/Controls/ShowPanel
print Demo/Panel
tap Demo/Controls/Tabs/Dogs
print Demo/Panel
print Demo/Controls/Tabs/Dogs
tap Demo/Controls/Tabs/Dogs
print Demo/Controls/Tabs/Cats
tap Demo/Controls/Name
type Zoë
key backspace
type e
key ENTER
print Demo/Controls/Name
print Demo/Controls/Name/Hint
drag Demo/Cards/Content/Card04 0 600
seconds 0.5
quit
print Demo/Never
)");
    std::ostringstream out;
    std::ostringstream errors;
    ScriptRunner runner(*screen, [this] { Step(); }, out);
    EXPECT_EQ(runner.Run(script, "demo.txt", errors), 0) << errors.str();
    // Only print writes to the output, one line for each of the eight before quit. An inactive
    // object has rect=none, and the hint is active yet not touchable, so touches go to the field
    // under it.
    EXPECT_EQ(out.str(),
              "Demo/Panel active=false touchable=false alpha=1 rect=none\n"
              "Demo/Panel/Card/Close active=false touchable=false interactable=true picture=\"\" tint=#4caf50ff alpha=1 rect=none\n"
              "Demo/Panel active=true touchable=true alpha=1 rect=0,0,540,1170\n"
              "Demo/Panel active=false touchable=false alpha=1 rect=none\n"
              "Demo/Controls/Tabs/Dogs active=true touchable=true interactable=true on=false picture=\"\" tint=#ffffffff alpha=1 "
              "rect=318,88,99,66\n"
              "Demo/Controls/Tabs/Cats active=true touchable=true interactable=true on=false picture=\"\" tint=#ffffffff alpha=1 "
              "rect=212,88,99,66\n"
              "Demo/Controls/Name active=true touchable=true interactable=true text=\"Zoe\" picture=\"\" tint=#ffffffff alpha=1 "
              "rect=17,177,507,66\n"
              "Demo/Controls/Name/Hint active=true touchable=false text=\"Type your name\" tint=#9a8f86ff alpha=1 rect=34,177,472,66\n");
    EXPECT_TRUE(runner.QuitRequested());
    // The flick still glides, slower than at the release.
    auto* scroll = Find("Demo/Cards")->GetComponent<ScrollView>();
    // A position under 0.9 shows the drag moved the list, and a velocity above zero that it has
    // not come to rest half a second later.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.9f);
    EXPECT_GT(scroll->Velocity().y, 0.0f);
}

TEST_F(DemoSceneTest, ScriptStopsAtTheLineOfAMissingObject)
{
    Start(540, 1170);
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\ntap Demo/Nowhere\nquit\n", "demo.txt:2: no object at \"Demo/Nowhere\""},
        {"\n# a comment\ntap Demo/Panel/Card/Close\n", "demo.txt:3: \"Demo/Panel/Card/Close\" is not active"},
        {"print Demo/Panel/Card/Gone\n", "demo.txt:1: no object at \"Demo/Panel/Card/Gone\""},
        {"drag Demo/Cards 10\n", "demo.txt:1: drag needs a path and two numbers"},
        {"key F13\n", "demo.txt:1: unknown key \"F13\""},
        {"jump Demo\n", "demo.txt:1: unknown step \"jump\""},
        {"tap Demo/Controls/Tabs/Cats#2\n", "demo.txt:1: no object at \"Demo/Controls/Tabs/Cats#2\""},
        {"print Demo/Controls/Tabs/Cats#0\n", "demo.txt:1: no object at \"Demo/Controls/Tabs/Cats#0\""},
        {"expect Demo/Panel active\n", "demo.txt:1: expect needs a path, a field and a value"},
        {"expect Demo/Panel on true\n", "demo.txt:1: \"Demo/Panel\" has no field \"on\""},
        {"expect Demo/Controls/Name text \"Leo\"\n", "demo.txt:1: expected Demo/Controls/Name text \"Leo\", found \"\""},
    };
    // All cases share one loaded scene but get a fresh runner and streams. The last one expects an
    // empty name field, so no case before it may type into it.
    for (auto& c : cases) {
        std::istringstream script(c.script);
        std::ostringstream out;
        std::ostringstream errors;
        ScriptRunner runner(*screen, [this] { Step(); }, out);
        EXPECT_EQ(runner.Run(script, "demo.txt", errors), 1) << c.script;
        EXPECT_THAT(errors.str(), HasSubstr(c.message));
    }
}

TEST_F(DemoSceneTest, ScreenOfAnotherShapeKeepsEverythingOnScreen)
{
    Start(540, 1170);
    // The scene is not reloaded between sizes: a single Step after SetSize must be enough to lay
    // everything out again, from portrait to wide and back to portrait.
    for (auto [width, height] : {std::pair{1280, 800}, std::pair{2048, 1536}, std::pair{720, 1280}}) {
        screen->SetSize(width, height);
        Step();
        Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
        for (const char* path : {"Demo/Title", "Demo/Controls/ShowPanel", "Demo/Controls/Tabs/Ducks", "Demo/Controls/Name", "Demo/Cards"}) {
            Rect rect = WindowRect(path);
            EXPECT_GE(rect.x, 0) << path << " at " << width << "x" << height;
            // Half a pixel of slack absorbs rounding in the layout: at width 1280 a right edge of
            // 1280.5 still passes, while the left and top edges get none.
            EXPECT_LE(rect.XMax(), whole.width + 0.5f) << path << " at " << width << "x" << height;
            EXPECT_GE(rect.y, 0) << path;
            EXPECT_LE(rect.YMax(), whole.height + 0.5f) << path;
        }
        // Being on screen does not rule out that the button and the tabs cover each other when the
        // height shrinks.
        EXPECT_FALSE(WindowRect("Demo/Controls/ShowPanel").Overlaps(WindowRect("Demo/Controls/Tabs")));
    }
}

}  // namespace
