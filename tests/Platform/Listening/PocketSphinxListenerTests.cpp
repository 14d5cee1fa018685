// SPDX-License-Identifier: GPL-3.0-or-later
// The recogniser on readings synthesised at test time with libespeak-ng and
// heard through the file microphone, on Debian's English model.

#include "Platform/Core/TemporaryFolder.h"
#include "Platform/Listening/PocketSphinxListener.h"
#include "Platform/Listening/WavFileMicrophone.h"
#include "Platform/Speech/SpokenWords.h"
#include "tests/Platform/Listening/SpokenReading.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace Platform;

const std::string kText = "God made the whole world. He made the big, bright sun to shine all day long.";

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    for (const WordRange& word : SpokenWords::Split(text)) {
        words.push_back(text.substr(word.begin, word.end - word.begin));
    }
    return words;
}

class PocketSphinxListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!reading.Open(why)) {
            GTEST_SKIP() << why;
        }
        listener = std::make_unique<PocketSphinxListener>(SpeechModel::DefaultRoots(""));
        if (!listener->HasModel("en-us", why)) {
            GTEST_SKIP() << why;
        }
    }
    void TearDown() override
    {
        listener.reset();
        Microphone::Set(nullptr);
    }
    // Hears `samples` through the file microphone until it ends.
    ListeningProgress Hear(const std::vector<std::int16_t>& samples, const ListenRequest& request,
                           WavFileMicrophone::Options options = {true, 1.0, -1.0})
    {
        Microphone::Set(std::make_unique<WavFileMicrophone>(samples, options));
        listener->Listen(request);
        ListeningProgress progress;
        for (int i = 0; i < 3000 && (progress = listener->Progress()).listening; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return progress;
    }
    static std::set<std::size_t> Heard(const ListeningProgress& progress)
    {
        std::set<std::size_t> heard;
        for (const HeardWord& word : progress.words) {
            heard.insert(word.position);
        }
        return heard;
    }

    Testing::SpokenReading reading;
    std::unique_ptr<PocketSphinxListener> listener;
};

// The naive grammar heard "big red sun" as "big bright sun": with a path
// for other sounds, the word read wrong is not taken for the written one.
TEST_F(PocketSphinxListenerTest, AWordReadWrongIsNotHeardAsTheWrittenOneAndTheRestIsFollowed)
{
    auto samples = reading.Say({{"God made the whole world. He made the big red sun to shine all day long."}}, {});
    ListeningProgress progress = Hear(samples, {"en-us", Words(kText), {0, 5}});
    EXPECT_FALSE(progress.failed) << progress.problem;
    std::set<std::size_t> heard = Heard(progress);
    EXPECT_FALSE(heard.count(9)) << "\"bright\" was never said";
    // Most of the 15 words read right are heard (the voice is a synthesiser's).
    EXPECT_GE(heard.size(), 8u);
    EXPECT_EQ(progress.checkable, std::vector<bool>(16, true));
    ASSERT_FALSE(progress.words.empty());
    EXPECT_GT(progress.words.front().seconds, 0.0);
    EXPECT_TRUE(std::is_sorted(progress.words.begin(), progress.words.end(),
                               [](const HeardWord& a, const HeardWord& b) { return a.seconds < b.seconds; }));
}

TEST_F(PocketSphinxListenerTest, AMicrophoneThatStopsMidReadingEndsTheListeningWithAReason)
{
    auto samples = reading.Say({{"God made the whole world."}}, {});
    ListeningProgress progress = Hear(samples, {"en-us", Words(kText), {0, 5}}, {false, -1.0, 0.5});
    EXPECT_FALSE(progress.listening);
    EXPECT_TRUE(progress.failed);
    EXPECT_EQ(progress.problem, "the microphone stopped");
}

TEST_F(PocketSphinxListenerTest, NoMicrophoneOrAModelForAnotherLanguageSaySo)
{
    Microphone::Set(nullptr);
    listener->Listen({"en-us", Words(kText), {0}});
    ListeningProgress progress = listener->Progress();
    EXPECT_TRUE(progress.failed);
    EXPECT_EQ(progress.problem, "there is no microphone");

    // The English model on a French text: too few of its words are known.
    const std::string french = "Élie a vu l'arche près de la forêt. Noé était très fâché.";
    progress = Hear(std::vector<std::int16_t>(16000, 0), {"en-us", Words(french), {0, 5}});
    EXPECT_TRUE(progress.failed);
    EXPECT_THAT(progress.problem, ::testing::HasSubstr("a model for another language"));
}

// A model whose files are not model files is refused before the recogniser
// sees them (its loaders may end the process on what they cannot parse).
TEST_F(PocketSphinxListenerTest, ADamagedModelIsRefusedWithItsFolderNamed)
{
    TemporaryFolder root;
    auto folder = root.Path() / "en-us";
    std::filesystem::create_directories(folder / "acoustic");
    for (const char* file : {"mdef", "means", "variances", "transition_matrices", "sendump"}) {
        std::ofstream(folder / "acoustic" / file) << "not a model";
    }
    std::ofstream(folder / "en-us.dict") << "god G AA D\n";
    PocketSphinxListener damaged({root.Path().string()});
    std::string why;
    EXPECT_FALSE(damaged.HasModel("en-us", why));
    EXPECT_THAT(why, ::testing::HasSubstr("is damaged (its mdef is not a model file)"));
    damaged.Listen({"en-us", Words(kText), {0}});
    ListeningProgress progress = damaged.Progress();
    EXPECT_TRUE(progress.failed);
    EXPECT_FALSE(progress.listening);
}

}  // namespace
