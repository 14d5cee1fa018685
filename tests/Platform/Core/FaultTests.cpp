// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Fault.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

namespace {

// Checks that the STORY_FAIL_NULL macros leave a function at a null pointer and report it with
// file and line. Touch uses the void form and Twice the one that returns a value; this counter and
// the returned number show whether code after the check ran. The first test holds a FaultCapture
// for its expected faults, while the second captures only the log and expects a test failure.
int reached = 0;

void Touch(const int* service)
{
    STORY_FAIL_NULL(service);
    reached += *service;
}

int Twice(const std::shared_ptr<int>& service)
{
    STORY_FAIL_NULL_V(service, -1);
    return *service * 2;
}

void ReportWithoutCapture() { Touch(nullptr); }

}  // namespace

TEST(FaultTest, AMissingThingIsOneErrorLineWithFileAndLineAndTheStepEnds)
{
    Testing::LogCapture log;
    Testing::FaultCapture faults;
    // The counter is global and would keep its 3 if the test were repeated in one process.
    reached = 0;
    const int three = 3;
    Touch(&three);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(Twice(std::make_shared<int>(4)), 8);
    EXPECT_TRUE(faults.Lines().empty());

    Touch(nullptr);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(Twice(nullptr), -1);
    // The path from the source tree's top, the line of the check, what was missing.
    EXPECT_THAT(faults.Lines(), ElementsAre(MatchesRegex("tests/Platform/Core/FaultTests\\.cpp:[0-9]+: service is missing"),
                                            MatchesRegex("tests/Platform/Core/FaultTests\\.cpp:[0-9]+: service is missing")));
    EXPECT_EQ(log.Errors(), faults.Lines());
}

TEST(FaultTest, AFaultFailsTheRunningTestEvenWhenItsLogIsCaptured)
{
    Testing::LogCapture log;
    EXPECT_NONFATAL_FAILURE(ReportWithoutCapture(), "wiring fault: tests/Platform/Core/FaultTests.cpp:");
}
