// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Engine.h"
#include "Platform/Ui/UiEvent.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Platform;

namespace {

class Receiver : public Behaviour {
public:
    std::vector<bool> heard;
    int taps = 0;
    void OnValue(bool on) { heard.push_back(on); }
    void OnTap() { ++taps; }
};

class UiEventTest : public Testing::HeadlessEngineTest {
protected:
    Receiver* Make(const char* name)
    {
        return Engine::Current().Adopt(std::make_unique<SceneObject>(name), nullptr)->AddComponent<Receiver>();
    }
};

TEST_F(UiEventTest, ListenersBoundToADestroyedReceiverAreSkippedAndTheOthersStillRun)
{
    UiEvent<bool> changed;
    Receiver* gone = Make("Gone");
    Receiver* kept = Make("Kept");
    int unbound = 0;
    int goneLambda = 0;
    changed.Bind(gone, &Receiver::OnValue);
    changed.Bind(gone, [&goneLambda](bool) { ++goneLambda; });
    changed.Bind(kept, &Receiver::OnValue);
    changed.Bind(kept, &Receiver::OnTap);  // a handler that ignores the event's arguments
    changed.AddListener([&unbound](bool) { ++unbound; });

    changed.Invoke(true);
    EXPECT_EQ(gone->heard, std::vector<bool>{true});
    EXPECT_EQ(goneLambda, 1);

    Engine::Current().Destroy(&gone->Owner());
    Step();
    // A receiver made now may take the destroyed one's place in memory; its
    // predecessor's listeners must still not reach it.
    Receiver* successor = Make("Successor");
    changed.Invoke(false);

    EXPECT_EQ(goneLambda, 1);
    EXPECT_TRUE(successor->heard.empty());
    EXPECT_EQ(kept->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(kept->taps, 2);
    EXPECT_EQ(unbound, 2);
    // The dead listeners are dropped as soon as another is added.
    changed.Bind(kept, &Receiver::OnTap);
    EXPECT_EQ(changed.ListenerCount(), 4u);
}

}  // namespace
