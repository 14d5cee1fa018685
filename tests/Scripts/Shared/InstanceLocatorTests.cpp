// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Shared::DependencyInjection::InstanceLocator;

namespace Catalog {
// Checks the static locator that keeps one entry per type, for shared objects as well as plain
// values. Tests bind an entry, then read it back with Get and IsBound, which differ for a null
// entry. Bindings outlive a test, so the fixture resets the start-up state on both sides of each
// one.
struct Animal {
    virtual ~Animal() = default;
    std::string name;
};
struct Dog : Animal {};
}  // namespace Catalog

// First is zero because a miss returns the value-initialised enum, which the tests compare with
// First.
enum class Mode { First = 0, Second = 1 };

class InstanceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override { GameStartup::Reset(); }
    void TearDown() override { GameStartup::Reset(); }
};

TEST_F(InstanceLocatorTest, MissesGiveTheDefaultWithoutRaising)
{
    EXPECT_EQ(InstanceLocator::Get<Catalog::Animal>(), nullptr);
    EXPECT_EQ(InstanceLocator::Get<Mode>(), Mode::First);
    EXPECT_FALSE(InstanceLocator::IsBound<Mode>());
    InstanceLocator::Unbind<Catalog::Dog>();  // nothing bound: nothing happens
}

TEST_F(InstanceLocatorTest, ASecondBindingRaisesWithTheFullNameAndKeepsTheFirst)
{
    auto a = std::make_shared<Catalog::Animal>();
    auto b = std::make_shared<Catalog::Animal>();
    InstanceLocator::Bind<Catalog::Animal>(a);
    try {
        InstanceLocator::Bind<Catalog::Animal>(b);
        // Reached only if the second Bind did not throw.
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "An instance of type Catalog::Animal is already bound.");
    }
    EXPECT_EQ(InstanceLocator::Get<Catalog::Animal>(), a);

    // The extra true allows the replacement that the plain call refused.
    InstanceLocator::Bind<Catalog::Animal>(b, true);
    EXPECT_EQ(InstanceLocator::Get<Catalog::Animal>(), b);
}

TEST_F(InstanceLocatorTest, ANullEntryCountsAsBound)
{
    InstanceLocator::Bind<Catalog::Animal>(nullptr);
    EXPECT_TRUE(InstanceLocator::IsBound<Catalog::Animal>());
    EXPECT_EQ(InstanceLocator::Get<Catalog::Animal>(), nullptr);
    // Get returns null here just as for a miss, but the entry still blocks a second binding.
    EXPECT_THROW(InstanceLocator::Bind<Catalog::Animal>(std::make_shared<Catalog::Animal>()), std::logic_error);
}

TEST_F(InstanceLocatorTest, TheKeyIsTheNamedTypeNotTheObjectsType)
{
    auto dog = std::make_shared<Catalog::Dog>();
    InstanceLocator::Bind<Catalog::Animal>(dog);
    EXPECT_EQ(InstanceLocator::Get<Catalog::Animal>(), dog);
    EXPECT_FALSE(InstanceLocator::IsBound<Catalog::Dog>());
    EXPECT_EQ(InstanceLocator::Get<Catalog::Dog>(), nullptr);
}

TEST_F(InstanceLocatorTest, ValuesAreHeldByCopyAndUnbindAllEmptiesEverything)
{
    Mode mode = Mode::Second;
    InstanceLocator::Bind<Mode>(mode);
    // Changes only the local variable; the bound copy must stay Second.
    mode = Mode::First;
    EXPECT_EQ(InstanceLocator::Get<Mode>(), Mode::Second);
    InstanceLocator::Bind<Catalog::Animal>(std::make_shared<Catalog::Animal>());
    InstanceLocator::UnbindAll();
    EXPECT_FALSE(InstanceLocator::IsBound<Mode>());
    EXPECT_FALSE(InstanceLocator::IsBound<Catalog::Animal>());
}
