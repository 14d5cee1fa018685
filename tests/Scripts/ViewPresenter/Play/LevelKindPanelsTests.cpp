// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/LevelKinds.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanels.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

using Platform::SceneObject;
using ::testing::ElementsAre;

namespace {

// A panel that plays whichever kind its scene says, and notes its plays.
class StandInKindPanel : public LevelKindPanel {
public:
    // Exposes the kind to scene JSON under the name "kind", so the test below can give three
    // copies of this one component type different kinds.
    static void Describe(Platform::FieldList<StandInKindPanel>& fields) { fields.Field("kind", &StandInKindPanel::kind); }
    LevelType Kind() const override { return kind; }
    void Play(const std::shared_ptr<Level>&, Host, const std::string&) override { ++plays; }

    LevelType kind = LevelType::ImageSelection;
    int plays = 0;
};
STORY_COMPONENT(StandInKindPanel, "StandInKindPanel")

class LevelKindPanelsTest : public Testing::PlayScreensTest {};

}  // namespace

// Builds one level per row of the table and opens them one after another without going back, so
// opening a level must also hide the panel of the level before it.
TEST_F(LevelKindPanelsTest, EveryKindOfTheTableOpensItsOwnPanelAndOnlyThat)
{
    OpenLevelSelect();
    SceneObject* content = Find("LevelPanel/Panel/Content");
    for (const LevelKind& kind : LevelKinds::All()) {
        SCOPED_TRACE(kind.name);
        // A level of the kind as the table builds it; an empty one only logs what it lacks.
        auto level = kind.build(1, 1, Platform::Json::object(), 0);
        OpenLevelPanel(levelSelect().CurrentChapter(), level, nullptr);
        // Drops what the empty level logged, so that it is not carried over to the next kind.
        log.Clear();
        std::vector<LevelType> shown;
        // The argument true brings in inactive panels as well, which is why the loop filters on
        // ActiveSelf.
        for (LevelKindPanel* panel : content->GetComponentsInChildren<LevelKindPanel>(true)) {
            if (panel->Owner().ActiveSelf()) {
                shown.push_back(panel->Kind());
            }
        }
        // Matches a single entry: no panel, the wrong panel, or an earlier one left open beside
        // the right one all fail here.
        EXPECT_THAT(shown, ElementsAre(kind.type));
    }
}

TEST_F(LevelKindPanelsTest, AKindWithoutAPanelOrWithTwoIsAWiringFault)
{
    // Kind 0 is ImageSelection and 2 is Questions, so one kind has two panels, one has a single
    // panel and the rest have none.
    SceneObject* root = Load(R"({ "name": "Panels", "children": [
        { "name": "Pictures", "components": [ { "type": "StandInKindPanel", "kind": 0 } ] },
        { "name": "MorePictures", "components": [ { "type": "StandInKindPanel", "kind": 0 } ] },
        { "name": "Stories", "components": [ { "type": "StandInKindPanel", "kind": 2 } ] } ] })");
    auto panel = [&](const char* name) { return root->Find(name)->GetComponent<StandInKindPanel>(); };
    LevelKindPanels panels;
    // The order matters: Pictures comes before MorePictures, so it is the one kept for
    // ImageSelection.
    panels.Register({panel("Pictures"), panel("MorePictures"), panel("Stories")});
    // The lists are compared in order: the clash found while filing comes first, then the kinds
    // without a panel in the order of the table.
    std::vector<std::string> expected{"The level panels Pictures and MorePictures both play the kind ImageSelection; the first one is used"};
    for (const LevelKind& kind : LevelKinds::All()) {
        if (kind.type != LevelType::ImageSelection && kind.type != LevelType::Questions) {
            expected.push_back("No level panel plays the kind " + std::string(kind.name));
        }
    }
    EXPECT_EQ(log.Errors(), expected);
    log.Clear();
    EXPECT_EQ(panels.For(LevelType::ImageSelection), panel("Pictures"));
    EXPECT_EQ(panels.For(LevelType::Questions), panel("Stories"));
    // A kind that was reported as missing is looked up as null, not as some other panel.
    EXPECT_EQ(panels.For(LevelType::TextSelection), nullptr);
    panels.HideAll();
    EXPECT_FALSE(root->Find("Pictures")->ActiveSelf());
    EXPECT_FALSE(root->Find("Stories")->ActiveSelf());
    EXPECT_TRUE(root->Find("MorePictures")->ActiveSelf());  // never filed, never touched
}
