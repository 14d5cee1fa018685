// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

using namespace Platform;

namespace {
// Checks the scene tree: finding objects by path, moving them between parents, ordering siblings
// and looking up components by type. The tests build small trees through the engine and compare
// pointers, so a lookup must give the very object or component that was made. The empty component
// classes here serve only as distinct types to ask for.
class Marker : public Behaviour {};
class OtherMarker : public Behaviour {};
// A kind that is not a behaviour, reached through a second base.
class Drawn {
public:
    virtual ~Drawn() = default;
};
// With two bases, the Drawn part generally has a different address from the Behaviour part, so a
// lookup by Drawn needs a real conversion of the pointer.
class DrawnMarker : public Behaviour, public Drawn {};
class SceneObjectTest : public Testing::HeadlessEngineTest {};

// Gives the names in sibling order, which is what the reparenting and ordering tests compare.
std::vector<std::string> ChildNames(const SceneObject& object)
{
    std::vector<std::string> names;
    for (auto& child : object.Children()) {
        names.push_back(child->Name());
    }
    return names;
}
}  // namespace

TEST_F(SceneObjectTest, FindsByPathAndTellsItsPath)
{
    SceneObject* root = engine().CreateObject("Root");
    SceneObject* a = engine().CreateObject("A", root);
    SceneObject* b = engine().CreateObject("B", a);
    // A path is relative to the object and leaves out its own name, and an empty one means the
    // object itself. The engine's Find below starts with the root's name instead.
    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(b->Find(".."), a);
    EXPECT_EQ(root->Find("A/X"), nullptr);
    EXPECT_EQ(engine().Find("Root/A/B"), b);
    EXPECT_EQ(b->Path(), "Root/A/B");
}

TEST_F(SceneObjectTest, ReparentingKeepsWorldPlacementAndMovesToLast)
{
    SceneObject* left = engine().CreateObject("Left");
    left->SetLocalPosition({100, 0, 0});
    left->SetLocalScale({2, 2, 1});
    SceneObject* right = engine().CreateObject("Right");
    right->SetLocalPosition({-50, 10, 0});
    engine().CreateObject("First", right);
    SceneObject* item = engine().CreateObject("Item", left);
    item->SetLocalPosition({10, 5, 0});
    // The parent's scale applies to the local position before its own is added: 100 + 2 * 10 = 120
    // and 0 + 2 * 5 = 10.
    EXPECT_EQ(item->World().position, (Vec3{120, 10, 0}));

    item->SetParent(right, true);
    EXPECT_EQ(item->World().position, (Vec3{120, 10, 0}));
    // The local values are worked out anew to hold the world place: 120 - (-50) = 170 and 10 - 10
    // = 0. Right is not scaled, so the 2 that came from Left moves into the item's own scale.
    EXPECT_EQ(item->Local().position, (Vec3{170, 0, 0}));
    EXPECT_EQ(item->Local().scale, (Vec3{2, 2, 1}));
    EXPECT_THAT(ChildNames(*right), ::testing::ElementsAre("First", "Item"));

    // With false the local numbers stay as they are, so the item moves in the world instead.
    item->SetParent(left, false);
    EXPECT_EQ(item->Local().position, (Vec3{170, 0, 0}));
    // Item is a child of Left again; making it Left's parent would close a loop, so the call
    // throws.
    EXPECT_THROW(left->SetParent(item), std::invalid_argument);
}

TEST_F(SceneObjectTest, SiblingOrderCanBeChanged)
{
    SceneObject* root = engine().CreateObject("Root");
    SceneObject* a = engine().CreateObject("A", root);
    engine().CreateObject("B", root);
    engine().CreateObject("C", root);
    a->SetAsLastSibling();
    EXPECT_THAT(ChildNames(*root), ::testing::ElementsAre("B", "C", "A"));
    // The index is the place in the finished order: B, C, A becomes B, A, C.
    a->SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(*root), ::testing::ElementsAre("B", "A", "C"));
    EXPECT_EQ(a->SiblingIndex(), 1u);
}

TEST_F(SceneObjectTest, ComponentsAreFoundOnChildrenAndParents)
{
    SceneObject* root = engine().CreateObject("Root");
    SceneObject* a = engine().CreateObject("A", root);
    SceneObject* b = engine().CreateObject("B", a);
    Marker* onB = b->AddComponent<Marker>();
    Marker* onRoot = root->AddComponent<Marker>();
    // The search starts at the object itself, so B finds its own marker, while A has none and goes
    // up to Root.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), onB);
    EXPECT_EQ(a->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), onB);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);

    a->SetActive(false);
    // Inactive objects are passed over unless the argument is true. B is active itself but lies
    // below A, so it is left out too.
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true), onB);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
}

TEST_F(SceneObjectTest, ComponentsOfAKindFollowComponentsAddedAfterALookup)
{
    SceneObject* object = engine().CreateObject("Object");
    // Asked for before any component exists: if a miss is remembered, it must not hide components
    // added later.
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(object->GetComponent<Drawn>(), nullptr);
    auto* other = object->AddComponent<OtherMarker>();
    auto* first = object->AddComponent<Marker>();
    auto* drawn = object->AddComponent<DrawnMarker>();
    auto* second = object->AddComponent<Marker>();
    EXPECT_EQ(object->GetComponent<Marker>(), first);
    // Components of one type come in the order they were added, also with others added in between.
    EXPECT_EQ(object->GetComponents<Marker>(), (std::vector<Marker*>{first, second}));
    EXPECT_EQ(object->GetComponent<OtherMarker>(), other);
    // The address as the kind asked for, not the behaviour's.
    EXPECT_EQ(object->GetComponent<Drawn>(), static_cast<Drawn*>(drawn));
    first->SetEnabled(false);
    // Passes over the disabled first marker and gives the next one; with both disabled the result
    // is null.
    EXPECT_EQ(object->EnabledComponent<Marker>(), second);
    second->SetEnabled(false);
    EXPECT_EQ(object->EnabledComponent<Marker>(), nullptr);
}
