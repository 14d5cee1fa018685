// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Resources/Resources.h"
#include "Platform/Json/Json.h"
#include "Scripts/Shared/Pooling/PoolFactory.h"
#include "Scripts/Shared/Pooling/SceneObjectHelpers.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

using Platform::SceneObject;
using Platform::Vec3;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Pooling::NullReferenceError;
using Shared::Pooling::PoolFactory;
using Shared::Pooling::SceneObjectHelpers;

namespace {

// Checks a pool that hands out copies of templates by id and reuses those no longer active in the
// scene. Tests free a copy by switching off the copy or an ancestor, then ask again, either from
// the factory or through SceneObjectHelpers, which also resets placement and raises for an unknown
// id. The records supply the cases: Card appears twice with 3 and 1 advance copies, Tab has an
// amount but pre-pooling off, and Zero has it on with an amount of 0.
constexpr const char* kScene = R"({ "name": "Scene", "children": [
  { "name": "Pool", "components": [ { "type": "PoolFactory", "poolFactoryConfig": { "poolObjectsConfigs": [
      { "id": "Card", "template": { "name": "CardA", "position": [5, 6, 0], "scale": [2, 2, 2] }, "prePool": true, "prePoolAmount": 3 },
      { "id": "Card", "template": { "name": "CardB" }, "prePool": true, "prePoolAmount": 1 },
      { "id": "Tab", "template": { "name": "Tab" }, "prePool": false, "prePoolAmount": 3 },
      { "id": "Zero", "template": { "name": "Zero" }, "prePool": true, "prePoolAmount": 0 } ] } } ] },
  { "name": "List" }, { "name": "Other" } ] })";

class PoolFactoryTest : public Testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Platform::Resources::SetRoots({folder.Path()});
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(folder.Path() / "Loose.json") << R"({ "name": "LooseTemplate" })";
        scene = Load(kScene);
        // The factory comes from the scene, so the locator can only be asked after Load.
        factory = InstanceLocator::Get<PoolFactory>().Get();
        list = scene->Find("List");
        other = scene->Find("Other");
    }

    // Holds the resource root with Loose.json, so it has to last as long as the test loads from
    // it.
    Testing::TemporaryFolder folder;
    SceneObject* scene = nullptr;
    PoolFactory* factory = nullptr;
    SceneObject* list = nullptr;
    SceneObject* other = nullptr;
};

}  // namespace

TEST_F(PoolFactoryTest, AdvanceCopiesSitInactiveUnderTheFactoryForEachRecord)
{
    ASSERT_NE(factory, nullptr);
    auto cards = factory->CopiesOf("Card");
    ASSERT_EQ(cards.size(), 4u);  // 3 from the first record, 1 from the second
    for (SceneObject* card : cards) {
        // Copies are named after the id, not after their templates CardA and CardB.
        EXPECT_EQ(card->Name(), "Card");
        EXPECT_FALSE(card->ActiveSelf());
        EXPECT_EQ(card->Parent(), &factory->Owner());
    }
    EXPECT_TRUE(factory->CopiesOf("Tab").empty());
    EXPECT_TRUE(factory->CopiesOf("Zero").empty());
    // Lookups use the first record with the id.
    EXPECT_EQ(factory->Config().GetPoolObjectTemplate("Card")->Description()["name"], "CardA");
}

TEST_F(PoolFactoryTest, CopiesInUseAreNotHandedOutTwiceAndFreeOnesComeBackReset)
{
    SceneObject* a = SceneObjectHelpers::Instantiate("Tab", list);
    SceneObject* b = SceneObjectHelpers::Instantiate("Tab", list);
    EXPECT_NE(a, b);
    EXPECT_EQ(factory->CopiesOf("Tab").size(), 2u);

    // Altered so that the checks below can tell a reset copy from one handed out as it was left.
    a->SetLocalPosition({7, 7, 7});
    a->SetLocalScale({3, 3, 3});
    // Switching a copy off is all it takes to give it back; there is no separate release call.
    a->SetActive(false);
    SceneObject* again = SceneObjectHelpers::Instantiate("Tab", other);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Parent(), other);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Local().position, (Vec3{0, 0, 0}));
    EXPECT_EQ(again->Local().scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(factory->CopiesOf("Tab").size(), 2u);
}

TEST_F(PoolFactoryTest, ACopyUnderAnInactiveAncestorIsFree)
{
    SceneObject* tab = SceneObjectHelpers::Instantiate("Tab", list);
    list->SetActive(false);
    // The copy's own flag is still on. What makes it free is that it is not active in the
    // hierarchy.
    EXPECT_TRUE(tab->ActiveSelf());
    SceneObject* taken = SceneObjectHelpers::Instantiate("Tab", other);
    EXPECT_EQ(taken, tab);
    EXPECT_EQ(taken->Parent(), other);
    EXPECT_TRUE(taken->ActiveInHierarchy());
}

TEST_F(PoolFactoryTest, TheFirstFreeCopyInTheOrderMadeComesBackHoweverItWasFreed)
{
    SceneObject* holder = engine().CreateObject("Holder", list);
    std::vector<SceneObject*> tabs;
    // tabs[0] goes under holder and the other three under list, so switching holder off frees only
    // the first.
    for (SceneObject* parent : {holder, list, list, list}) {
        tabs.push_back(SceneObjectHelpers::Instantiate("Tab", parent));
    }
    // Moved under an inactive object.
    other->SetActive(false);
    // tabs[1] now has an inactive parent, which makes it the only free copy.
    tabs[1]->SetParent(other, true);
    EXPECT_EQ(SceneObjectHelpers::Instantiate("Tab", list), tabs[1]);
    // An ancestor made inactive frees the copy below it, the first in order.
    tabs[2]->SetActive(false);
    // tabs[2] was freed first, but tabs[0] was made first, and the order of making decides.
    holder->SetActive(false);
    EXPECT_EQ(SceneObjectHelpers::Instantiate("Tab", list), tabs[0]);
    // Handed out under an inactive parent, a copy is still free: it comes again.
    EXPECT_EQ(factory->GetPooled("Tab", true, other), tabs[2]);
    // With an active parent this time, the copy counts as in use from here on.
    EXPECT_EQ(factory->GetPooled("Tab", true, list), tabs[2]);
    // All in use: a new copy, then a destroyed one is never handed out.
    SceneObject* fifth = SceneObjectHelpers::Instantiate("Tab", list);
    // All four copies are active under list, so the pool has to make another.
    EXPECT_EQ(std::find(tabs.begin(), tabs.end(), fifth), tabs.end());
    tabs[3]->SetActive(false);
    engine().Destroy(tabs[3]);
    // Lets the engine carry out the destruction before the pool is asked again.
    Step();
    SceneObject* sixth = SceneObjectHelpers::Instantiate("Tab", list);
    EXPECT_NE(sixth, fifth);
    // Four tabs less the destroyed one, plus the fifth and the sixth.
    EXPECT_EQ(factory->CopiesOf("Tab").size(), 5u);
}

TEST_F(PoolFactoryTest, DestroyedCopiesAreSkippedAndDropped)
{
    SceneObject* tab = SceneObjectHelpers::Instantiate("Tab", list);
    tab->SetActive(false);
    engine().Destroy(tab);
    Step();
    SceneObject* fresh = SceneObjectHelpers::Instantiate("Tab", list);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    // The destroyed copy no longer counts, so only the fresh one is listed.
    EXPECT_EQ(factory->CopiesOf("Tab").size(), 1u);
}

TEST_F(PoolFactoryTest, UnpooledRequestsMakeNewCopiesThatJoinThePool)
{
    SceneObject* first = factory->GetPooled("Tab", false, list);
    first->SetActive(false);
    // first is free by now, but false asks for a new copy regardless.
    SceneObject* second = factory->GetPooled("Tab", false, list);
    EXPECT_NE(first, second);
    EXPECT_EQ(factory->CopiesOf("Tab").size(), 2u);
    // Copies made by unpooled requests can still be reused by a later pooled one.
    EXPECT_EQ(factory->GetPooled("Tab", true, list), first);
}

TEST_F(PoolFactoryTest, CopiesKeepTheTemplatesWorldPlacementUnlessTheHelperResetsIt)
{
    SceneObject* parent = engine().CreateObject("Moved", list);
    parent->SetLocalPosition({100, 0, 0});
    SceneObject* direct = factory->GetPooled("Card", false, parent);
    // The template's position is kept in world space: under a parent at x 100 the copy still
    // stands at x 5, not at 105.
    EXPECT_EQ(direct->World().position, (Vec3{5, 6, 0}));
    SceneObject* helped = SceneObjectHelpers::Instantiate("Card", parent);
    // The helper zeroes the local position, so this copy stands exactly at its parent.
    EXPECT_EQ(helped->Local().position, (Vec3{0, 0, 0}));
}

TEST_F(PoolFactoryTest, ResourceOnlyIdsAreNeverReusedAndUnknownIdsRaise)
{
    // No record in the scene has this id; the template comes from Loose.json in the resource root.
    SceneObject* loose = SceneObjectHelpers::Instantiate("Loose", list);
    // Unlike pooled copies, it keeps the template's name instead of taking the id.
    EXPECT_EQ(loose->Name(), "LooseTemplate");
    loose->SetActive(false);
    SceneObject* another = SceneObjectHelpers::Instantiate("Loose", list);
    EXPECT_NE(another, loose);
    EXPECT_TRUE(factory->CopiesOf("Loose").empty());
    // The factory reports an unknown id with null; the helper below turns the same miss into an
    // exception.
    EXPECT_EQ(factory->GetPooled("Nothing", true, list), nullptr);

    try {
        SceneObjectHelpers::Instantiate("Nothing", list);
        FAIL() << "no error";
    } catch (const NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "Can't instantiate object with prefab id: Nothing");
    }
}
