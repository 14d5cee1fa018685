// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"
#include "Platform/Resources/Resources.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace Platform;
using ::testing::HasSubstr;

namespace {

// Loads object templates from JSON text, builds objects from them and compares the result with the
// description. Two behaviours and two records, registered under the type names the JSON uses, give
// the loader fields of many kinds to fill. Tests of inclusion write JSON files to a temporary
// folder and point the resource roots, which are shared state, at it before loading by id; the old
// roots go back at the end. Descriptions that must fail are loaded for the text of their
// LoadError, which is matched against the expected place and reason. The last test checks the JSON
// value helpers on their own and needs no engine.
enum class Mood { Calm = 0, Happy = 1 };

// Base of the records in a widget's list. An entry there without a "$type" becomes a plain Shape,
// so this type has to work alone as well as under Circle.
struct Shape : Record {
    float size = 0;
    static void Describe(FieldList<Shape>& fields) { fields.Field("size", &Shape::size); }
};
struct Circle : Shape {
    int points = 0;
    // Inherit takes over the fields of Shape, so one JSON entry can set both "size" and "points".
    // Without it "size" would not be a known field of a circle.
    static void Describe(FieldList<Circle>& fields) { fields.Inherit<Shape>().Field("points", &Circle::points); }
};

// Has a field for each kind of value the tests load: numbers, a flag, text, an enum, a vector, a
// colour, lists, references and a nested template.
class Widget : public Behaviour {
public:
    // The count is static and runs on through the tests of one process, so a test that reads it
    // sets it to zero first.
    Widget() { ++made; }
    static inline int made = 0;  // every widget ever constructed
    int count = 0;
    float weight = 0;
    bool on = false;
    std::string title;
    Mood mood = Mood::Calm;
    Vec3 offset;
    Color tint;
    std::vector<int> numbers;
    // Both references are written as a path to an object. This one yields the object itself, while
    // the partner below yields the Widget on that object, and the load fails if the object has
    // none.
    Ref<SceneObject> target;
    Ref<Widget> partner;
    // Held by pointer to the base, so that a Circle in the list keeps its type and its points.
    std::vector<std::shared_ptr<Shape>> shapes;
    // Written in JSON either as a whole description in place or as the id of a template to be
    // found through the resources.
    std::shared_ptr<const ObjectTemplate> spawn;

    static void Describe(FieldList<Widget>& fields)
    {
        // The names given here are the keys the JSON may use; another key is refused as an unknown
        // field. The two references are marked Optional because many descriptions below leave them
        // out, and a required one that is left out fails the load.
        fields.Field("count", &Widget::count)
            .Field("weight", &Widget::weight)
            .Field("on", &Widget::on)
            .Field("title", &Widget::title)
            .Field("mood", &Widget::mood)
            .Field("offset", &Widget::offset)
            .Field("tint", &Widget::tint)
            .Field("numbers", &Widget::numbers)
            .Field("target", &Widget::target, Optional)
            .Field("partner", &Widget::partner, Optional)
            .Field("shapes", &Widget::shapes)
            .Field("spawn", &Widget::spawn);
    }
};

// A holder of references it cannot work without, directly and inside a list of records.
struct Slot {
    // Required, though it sits inside a list entry. If it is left out the error names the entry,
    // as in /components/0/slots/0.
    Ref<SceneObject> place;
    static void Describe(FieldList<Slot>& fields) { fields.Field("place", &Slot::place); }
};
class Holder : public Behaviour {
public:
    Ref<SceneObject> anchor;
    // The list may be empty but must be present: since its entries hold a required reference,
    // leaving it out is reported as a missing reference. The same goes for the marks.
    std::vector<Slot> slots;
    std::vector<Ref<SceneObject>> marks;
    Ref<SceneObject> hint;
    static void Describe(FieldList<Holder>& fields)
    {
        fields.Field("anchor", &Holder::anchor)
            .Field("slots", &Holder::slots)
            .Field("marks", &Holder::marks)
            .Field("hint", &Holder::hint, Optional);
    }
};

class TemplateTest : public Testing::HeadlessEngineTest {};

// A description that fails to load, and a part of the message that says why.
struct FailureCase {
    // Usually a whole description, but in the test of overrides only the value of the "overrides"
    // member, which that test wraps in the rest.
    const char* json;
    // Matched as a substring, so a case can give just the part of the message it is about.
    const char* message;
};

// Loads the text under the fixed name "Cards/Broken", which is why expected messages begin with
// it. A load that succeeds gives "no error", so callers can also check that a description is
// accepted. Exceptions other than LoadError pass through to the test.
std::string LoadFailure(const std::string& json)
{
    try {
        ObjectTemplate::FromText(json, "Cards/Broken");
    } catch (const LoadError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// Stands outside the unnamed namespace because a template can only be specialised from a namespace
// that encloses it.
template <>
struct Platform::EnumNames<Mood> {
    // The outer two pairs of braces belong to std::array and the array inside it, the innermost to
    // each pair. These names are what "mood" accepts as text; a number such as 0 is taken too.
    static constexpr std::array<std::pair<std::string_view, Mood>, 2> names{{{"Calm", Mood::Calm}, {"Happy", Mood::Happy}}};
};

// These strings are the "type" and "$type" values in the JSON below, so a change here must be made
// there as well. Slot is not registered: it is held by value and never chosen by name.
STORY_COMPONENT(Widget, "TestWidget")
STORY_COMPONENT(Holder, "TestHolder")
STORY_RECORD(Shape, "TestShape")
STORY_RECORD(Circle, "TestCircle")

TEST_F(TemplateTest, FieldsAreSetByNameAndReferencesPointIntoEachCopy)
{
    // The component refers to "Label" before the text has described that child, so references can
    // only be resolved once the tree is there. The offset leaves out z, which stays 0.
    auto card = ObjectTemplate::FromText(R"({
      "name": "Card", "position": [1, 2, 3],
      "components": [ { "type": "TestWidget", "count": 3, "weight": 0.5, "on": true, "title": "Hi", "mood": "Happy",
        "offset": {"x": 4, "y": 5}, "tint": "#FF000080", "numbers": [1, 2], "target": "Label", "partner": "Label",
        "shapes": [ { "size": 1 }, { "$type": "TestCircle", "size": 2, "points": 7 } ],
        "spawn": { "name": "Spark", "active": false } } ],
      "children": [ { "name": "Label", "components": [ { "type": "TestWidget", "mood": 0 } ] } ] })",
                                         "Card");
    SceneObject* first = Instantiate(*card, nullptr, false);
    SceneObject* second = Instantiate(*card, nullptr, false);
    auto* widget = first->GetComponent<Widget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->count, 3);
    EXPECT_FLOAT_EQ(widget->weight, 0.5f);
    EXPECT_TRUE(widget->on);
    EXPECT_EQ(widget->title, "Hi");
    EXPECT_EQ(widget->mood, Mood::Happy);
    EXPECT_EQ(widget->offset, (Vec3{4, 5, 0}));
    // The last two hex digits of the colour are its alpha: 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(widget->tint.a, 128.0 / 255.0, 1e-6);
    EXPECT_EQ(widget->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(first->Local().position, (Vec3{1, 2, 3}));
    ASSERT_EQ(widget->shapes.size(), 2u);
    EXPECT_EQ(dynamic_cast<Circle*>(widget->shapes[0].get()), nullptr);
    ASSERT_NE(dynamic_cast<Circle*>(widget->shapes[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<Circle*>(widget->shapes[1].get())->points, 7);
    EXPECT_FLOAT_EQ(widget->shapes[1]->size, 2.0f);
    ASSERT_TRUE(widget->spawn);
    EXPECT_FALSE(widget->spawn->Active());

    EXPECT_EQ(widget->target.Get(), first->Find("Label"));
    EXPECT_EQ(widget->partner.Get(), first->Find("Label")->GetComponent<Widget>());
    EXPECT_EQ(second->GetComponent<Widget>()->target.Get(), second->Find("Label"));
    // Gives the checks above their meaning: if both copies shared one Label, a reference into the
    // wrong copy would go unnoticed.
    EXPECT_NE(first->Find("Label"), second->Find("Label"));
}

TEST_F(TemplateTest, LoadErrorsNameTheFileAndThePlace)
{
    // Places are paths into the JSON with indices from 0, so /components/0/count is the "count" of
    // the first component. Text that cannot be parsed has no such path, and its message gives the
    // name alone.
    const FailureCase cases[] = {
        {R"({ "components": [ { "type": "NoSuchType" } ] })", "Cards/Broken at /components/0: unknown component type \"NoSuchType\""},
        {R"({ "components": [ { "type": "TestWidget", "colour": 1 } ] })", "Cards/Broken at /components/0/colour: unknown field \"colour\""},
        {R"({ "components": [ { "type": "TestWidget", "count": "three" } ] })", "at /components/0/count: expected a whole number"},
        {R"({ "components": [ { "type": "TestWidget", "target": "Missing/Child" } ] })", "at /components/0/target: no object at \"Missing/Child\""},
        {R"({ "children": [ { "name": "A" } ], "components": [ { "type": "TestWidget", "partner": "A" } ] })",
         "the object at \"A\" has no such component"},
        {R"({ "components": [ { "type": "TestWidget", "mood": "Grumpy" } ] })", "unknown member name \"Grumpy\""},
        {R"({ "components": [ { "type": "TestWidget", "shapes": [ { "$type": "Nope" } ] } ] })", "at /components/0/shapes/0: unknown record type"},
        {R"({ "components": [ { "type": "TestWidget", "spawn": "NoSuchTemplate" } ] })", "no template with the id \"NoSuchTemplate\""},
        {R"({ "nmae": "typo" })", "Cards/Broken at /nmae: unknown member \"nmae\""},
        {R"({ "name": )", "Cards/Broken: not valid JSON"},
    };
    for (const FailureCase& item : cases) {
        EXPECT_THAT(LoadFailure(item.json), HasSubstr(item.message)) << item.json;
    }
}

TEST_F(TemplateTest, AReferenceIsRequiredUnlessItsFieldIsMarkedOptional)
{
    const std::string children = R"("children": [ { "name": "A" } ])";
    // The least a TestHolder loads with. The failing cases below each leave out or null one
    // reference.
    const std::string full = R"("anchor": "A", "slots": [ { "place": "A" } ], "marks": [ "A" ])";
    struct Case {
        std::string fields;
        const char* message;  // nullptr: it loads
    };
    // The place differs with the fault. A missing reference is reported at the object that lacks
    // it, such as /components/0, and a null one at the value itself, such as
    // /components/0/marks/1.
    const Case cases[] = {
        {full, nullptr},
        {full + R"(, "hint": "A")", nullptr},
        {full + R"(, "hint": null)", nullptr},
        {R"("slots": [ { "place": "A" } ], "marks": [ "A" ])", "Cards/Broken at /components/0: the reference \"anchor\" is missing"},
        {R"("anchor": "A", "marks": [ "A" ])", "at /components/0: the reference \"slots\" is missing"},
        {R"("anchor": "A", "slots": [ { } ], "marks": [ "A" ])", "at /components/0/slots/0: the reference \"place\" is missing"},
        {R"("anchor": "A", "slots": [ ])", "at /components/0: the reference \"marks\" is missing"},
        {R"("anchor": null, "slots": [ ], "marks": [ ])", "at /components/0/anchor: a required reference is null"},
        {R"("anchor": "A", "slots": [ ], "marks": [ "A", null ])", "at /components/0/marks/1: a required reference is null"},
    };
    for (const Case& item : cases) {
        // The fields follow a comma after the type, so a case must supply at least one for the
        // text to be valid JSON.
        std::string json = "{ " + children + R"(, "components": [ { "type": "TestHolder", )" + item.fields + " } ] }";
        EXPECT_THAT(LoadFailure(json), HasSubstr(item.message ? item.message : "no error")) << item.fields;
    }
}

TEST_F(TemplateTest, TemplateIdsResolveThroughTheResourcesAndSelfInclusionFails)
{
    Testing::TemporaryFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    std::ofstream(folder.Path() / "Spark.json") << R"({ "name": "Spark" })";
    std::ofstream(folder.Path() / "Loop.json") << R"({ "components": [ { "type": "TestWidget", "spawn": "Loop" } ] })";
    auto saved = Resources::Roots();
    Resources::SetRoots({folder.Path()});

    auto holder = ObjectTemplate::FromText(R"({ "components": [ { "type": "TestWidget", "spawn": "Spark" } ] })", "Holder");
    SceneObject* made = Instantiate(*holder, nullptr, false);
    ASSERT_TRUE(made->GetComponent<Widget>()->spawn);
    // Compares pointers: the field and a later load by the same id must share one template, not
    // two equal ones.
    EXPECT_EQ(made->GetComponent<Widget>()->spawn, Resources::LoadTemplate("Spark"));
    // Loop spawns a template with its own id, so following it without a check would never end.
    EXPECT_THROW(Resources::LoadTemplate("Loop"), LoadError);

    // Included trees keep their own references and may name the whole tree's objects with "/".
    std::ofstream(folder.Path() / "Screen.json") << R"({ "name": "Screen", "components": [ { "type": "TestWidget",
      "target": "Body", "partner": "/Other" } ], "children": [ { "name": "Body" } ] })";
    // The including entry renames the template's root and switches it off, and its children are
    // added to the template's own: the checks below find both "Extra" and "Body" under "Menu".
    auto scene = ObjectTemplate::FromText(R"({ "name": "Root", "children": [
      { "template": "Screen", "name": "Menu", "active": false, "children": [ { "name": "Extra" } ] },
      { "name": "Other", "components": [ { "type": "TestWidget" } ] } ] })", "Scene");
    SceneObject* root = Instantiate(*scene, nullptr, false);
    SceneObject* menu = root->Find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_NE(menu->Find("Extra"), nullptr);
    EXPECT_EQ(menu->GetComponent<Widget>()->target.Get(), menu->Find("Body"));
    EXPECT_EQ(menu->GetComponent<Widget>()->partner.Get(), root->Find("Other")->GetComponent<Widget>());
    EXPECT_THAT(LoadFailure(R"({ "children": [ { "template": "Screen", "components": [] } ] })"),
                HasSubstr("an included template takes no components"));
    EXPECT_THAT(LoadFailure(R"({ "children": [ { "template": "Nope" } ] })"), HasSubstr("at /children/0/template: no template"));
    // Asked for directly, an id that is not found gives null. The same id in a "template" member
    // fails the load, as in the case above.
    EXPECT_EQ(Resources::LoadTemplate("Absent"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("../etc/passwd"), nullptr);

    // The roots outlast this test; left as they are, later tests would go on looking in this
    // folder.
    Resources::SetRoots(saved);
}

TEST_F(TemplateTest, AnInclusionOverridesTheFieldsItNamesAndKeepsTheRest)
{
    Testing::TemporaryFolder folder;
    std::ofstream(folder.Path() / "Tab.json") << R"({ "name": "Tab", "components": [ { "type": "TestWidget", "count": 3,
      "title": "plain", "target": "Body" } ], "children": [ { "name": "Body", "components": [
      { "type": "TestWidget", "count": 1, "tint": "#FF0000" }, { "type": "TestHolder", "anchor": "", "slots": [],
      "marks": [] } ] } ] })";
    auto saved = Resources::Roots();
    Resources::SetRoots({folder.Path()});

    // Two starting points are in play. "object" is a path from the included root, and without it
    // the override applies to that root; a reference value such as "Blue/Extra" starts from the
    // root of this text. "Extra" comes from the inclusion's own children, so overrides can reach
    // added objects too.
    auto scene = ObjectTemplate::FromText(R"({ "name": "Root", "children": [
      { "template": "Tab", "name": "Blue", "children": [ { "name": "Extra", "components": [ { "type": "TestWidget" } ] } ],
        "overrides": [ { "type": "TestWidget", "title": "blue", "enabled": false },
                       { "object": "Body", "type": "TestWidget", "tint": "#0000FF" },
                       { "object": "Body", "type": "TestHolder", "hint": "Blue/Extra" },
                       { "object": "Extra", "type": "TestWidget", "count": 9 } ] },
      { "template": "Tab", "name": "Plain" } ] })", "Scene");
    SceneObject* root = Instantiate(*scene, nullptr, false);
    auto* blue = root->Find("Blue")->GetComponent<Widget>();
    EXPECT_EQ(blue->title, "blue");
    EXPECT_FALSE(blue->Enabled());
    EXPECT_EQ(blue->count, 3);  // not named: the template's
    EXPECT_EQ(blue->target.Get(), root->Find("Blue/Body"));
    auto* body = root->Find("Blue/Body")->GetComponent<Widget>();
    // Six hex digits give no alpha, which then counts as 1.
    EXPECT_EQ(body->tint, (Color{0, 0, 1, 1}));
    EXPECT_EQ(body->count, 1);
    // A reference in an override is a path from the including file's root; the rest keep theirs.
    auto* holder = root->Find("Blue/Body")->GetComponent<Holder>();
    EXPECT_EQ(holder->hint.Get(), root->Find("Blue/Extra"));
    EXPECT_EQ(holder->anchor.Get(), root->Find("Blue"));
    EXPECT_EQ(root->Find("Blue/Extra")->GetComponent<Widget>()->count, 9);
    // The template itself, and its other inclusions, are untouched.
    EXPECT_EQ(root->Find("Plain")->GetComponent<Widget>()->title, "plain");
    EXPECT_EQ(root->Find("Plain/Body")->GetComponent<Widget>()->tint, (Color{1, 0, 0, 1}));
    // Loads Tab by id once more, to show that the overrides went into the inclusion and not into
    // the shared template.
    EXPECT_EQ(Instantiate(*Resources::LoadTemplate("Tab"), nullptr, false)->GetComponent<Widget>()->title, "plain");

    const FailureCase cases[] = {  // the overrides of an inclusion of Tab
        {R"([ { "type": "TestWidget", "colour": 1 } ])", "Scene at /children/0/overrides/0/colour: unknown field \"colour\""},
        {R"([ { "type": "TestWidget", "count": "many" } ])", "at /children/0/overrides/0/count: expected a whole number"},
        {R"([ { "type": "NoSuchType" } ])", "at /children/0/overrides/0: unknown component type \"NoSuchType\""},
        {R"([ { "count": 1 } ])", "at /children/0/overrides/0: an override needs a \"type\""},
        {R"([ { "object": "Nobody", "type": "TestWidget" } ])", "the included template has no object at \"Nobody\""},
        {R"([ { "object": "Body", "type": "LayoutRect" } ])", "the object at \"Body\" has no LayoutRect"},
        {R"([ { "type": "TestWidget", "partner": "Missing" } ])", "at /children/0/overrides/0/partner: no object at \"Missing\""},
        {R"([ { "object": "Body", "type": "TestHolder", "anchor": null } ])", "a required reference is null"},
        {R"({ "type": "TestWidget" })", "at /children/0/overrides: expected a list of overrides"},
    };
    for (const FailureCase& item : cases) {
        try {
            // The case becomes the value of "overrides" on the first child, hence the paths from
            // /children/0/overrides. The load is written out here because the messages must begin
            // with "Scene", not with the fixed name in LoadFailure.
            ObjectTemplate::FromText(std::string(R"({ "name": "Root", "children": [ { "template": "Tab", "overrides": )") +
                                         item.json + " } ] }",
                                     "Scene");
            // Reached only when nothing was thrown; without it, a faulty override that loads would
            // pass unnoticed.
            ADD_FAILURE() << "loaded: " << item.json;
        } catch (const LoadError& error) {
            EXPECT_THAT(error.what(), HasSubstr(item.message)) << item.json;
        }
    }
    // Even an empty list is refused on a child that includes no template.
    EXPECT_THAT(LoadFailure(R"({ "children": [ { "name": "A", "overrides": [] } ] })"),
                HasSubstr("Cards/Broken at /children/0/overrides: overrides change an included template's components"));
    Resources::SetRoots(saved);
}

TEST_F(TemplateTest, LoadingAndTheFirstCopyBuildOnce)
{
    Testing::TemporaryFolder folder;
    std::ofstream(folder.Path() / "Part.json") << R"({ "name": "Part", "components": [ { "type": "TestWidget", "count": 3,
      "target": "Body" } ], "children": [ { "name": "Body" } ] })";
    auto saved = Resources::Roots();
    Resources::SetRoots({folder.Path()});

    Widget::made = 0;
    // Loading builds the tree once to check it, so the count is 1. The first copy takes over that
    // tree and the count stays; the second has to be built and makes it 2.
    auto single = ObjectTemplate::FromText(R"({ "components": [ { "type": "TestWidget", "count": 2, "partner": "" } ] })", "Single");
    EXPECT_EQ(Widget::made, 1);
    SceneObject* first = Instantiate(*single, nullptr, false);
    EXPECT_EQ(Widget::made, 1);  // the checked tree is the first copy
    SceneObject* second = Instantiate(*single, nullptr, false);
    EXPECT_EQ(Widget::made, 2);
    // The copy that took over the checked tree and the one built afresh must look the same, each
    // with a partner in itself and not in the other.
    for (SceneObject* copy : {first, second}) {
        EXPECT_EQ(copy->GetComponent<Widget>()->count, 2);
        EXPECT_EQ(copy->GetComponent<Widget>()->partner.Get(), copy->GetComponent<Widget>());
    }

    // A self-contained template included twice: its checked tree is the first inclusion.
    Widget::made = 0;
    auto scene = ObjectTemplate::FromText(R"({ "name": "Root", "children": [ { "template": "Part", "name": "A" },
      { "template": "Part", "name": "B" } ] })", "Scene");
    // One widget comes from checking Part, whose tree becomes "A", and one is built for "B".
    // Building both inclusions afresh would have made 3.
    EXPECT_EQ(Widget::made, 2);
    SceneObject* root = Instantiate(*scene, nullptr, false);
    EXPECT_EQ(Widget::made, 2);
    for (const char* name : {"A", "B"}) {
        SceneObject* part = root->Find(name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetComponent<Widget>()->count, 3);
        EXPECT_EQ(part->GetComponent<Widget>()->target.Get(), part->Find("Body"));
    }
    Resources::SetRoots(saved);
}

TEST_F(TemplateTest, TemplatesIncludingOneAnotherStopAtTheObjectCap)
{
    // Each of 26 templates includes the next twice: 2^26 objects unbounded.
    Testing::TemporaryFolder folder;
    // Twice1 includes Twice2 twice, and so on down to Twice26, a single leaf. No template includes
    // itself, so only a limit on the number of objects can stop the load.
    for (int i = 1; i <= 26; ++i) {
        std::ofstream(folder.Path() / ("Twice" + std::to_string(i) + ".json"))
            << (i == 26 ? std::string(R"({ "name": "Leaf" })")
                        : R"({ "children": [ { "template": "Twice)" + std::to_string(i + 1) + R"(" }, { "template": "Twice)" +
                              std::to_string(i + 1) + R"(" } ] })");
    }
    auto saved = Resources::Roots();
    Resources::SetRoots({folder.Path()});
    // Stays if the load succeeds, so that the checks below fail with a readable text.
    std::string message = "no error";
    try {
        Resources::LoadTemplate("Twice1");
    } catch (const LoadError& error) {
        message = error.what();
    }
    EXPECT_THAT(message, HasSubstr("more than 100000 objects"));
    EXPECT_THAT(message, ::testing::StartsWith("Twice1"));
    Resources::SetRoots(saved);
}

TEST(JsonTest, ValueTextAndIntegerTakeContentValuesAsText)
{
    // The text comes without the quotes it would have in JSON, and numbers and flags are turned
    // into text as well.
    EXPECT_EQ(JsonValueText(Json("dog")), "dog");
    EXPECT_EQ(JsonValueText(Json(12)), "12");
    EXPECT_EQ(JsonValueText(Json(true)), "true");
    EXPECT_EQ(JsonValueInteger(Json("2")), 2);
    // A number with a fraction part of zero counts as whole, while 2.5 gives no value rather than
    // being rounded.
    EXPECT_EQ(JsonValueInteger(Json(2.0)), 2);
    EXPECT_EQ(JsonValueInteger(Json(2.5)), std::nullopt);
    EXPECT_EQ(JsonValueInteger(Json("two")), std::nullopt);
    EXPECT_EQ(JsonMemberText(Json::parse(R"({"a": 5})"), "a"), "5");
    // Asking a value that is not an object for a member gives nothing instead of throwing.
    EXPECT_EQ(JsonMemberText(Json::array(), "a"), std::nullopt);
    // Member order survives a round trip.
    EXPECT_EQ(JsonCompactText(Json::parse(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");
}
