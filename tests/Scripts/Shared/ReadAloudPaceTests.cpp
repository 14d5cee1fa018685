// SPDX-License-Identifier: GPL-3.0-or-later
// The pace a child hears: each language's voice file read through
// libespeak-ng, the words of a chapter's stories (as the game splits them)
// over the seconds of sound made for them.

#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Speech/EspeakSpeechBackend.h"
#include "Platform/Speech/SpokenWords.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Shared::Audio::ReadAloudService;
using Shared::Audio::ReadAloudSpeed;

class CountingOutput final : public Platform::SpeechOutput {
public:
    std::uint64_t Begin(int) override { return ++stream; }
    void Queue(std::uint64_t, const std::int16_t*, std::size_t) override {}
    void Halt() override {}
    void SetVolume(float) override {}
    std::uint64_t PlayedSamples() const override { return 0; }
    std::uint64_t stream = 0;
};

// The stories of a language's first chapter of the Bible collection.
std::vector<std::string> Stories(const std::string& language)
{
    std::vector<std::string> stories;
    auto text = Platform::Resources::LoadText("Bible/Chapters/" + Platform::Localization::FileName(language));
    auto json = text ? Platform::JsonParse(*text) : std::nullopt;
    if (!json || !json->contains("chapter1")) {
        return stories;
    }
    for (const auto& level : (*json)["chapter1"]) {
        if (level.contains("story") && level["story"].is_string()) {
            stories.push_back(level["story"].get<std::string>());
        }
    }
    return stories;
}

// Words a minute heard: the stories' words over their seconds of sound.
double Pace(Platform::SpeechBackend& speech, const ReadAloudService::LanguageVoice& voice, ReadAloudSpeed setting,
            const std::vector<std::string>& stories)
{
    Platform::SpeechVoice at = ReadAloudService::VoiceAt(voice, setting);
    double speed = ReadAloudService::SpeedOf(voice, setting);
    double seconds = 0.0;
    std::size_t words = 0;
    for (const std::string& story : stories) {
        auto spoken = voice.lexicon->Apply(story);
        speech.Speak({spoken.text, at, speed, 1.0f});
        Platform::SpeechProgress progress;
        for (int i = 0; i < 2000 && (progress = speech.Progress()).length < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(progress.length, 0.0) << story;
        seconds += progress.length;
        words += Platform::SpokenWords::Split(story).size();
    }
    return seconds > 0 ? words * 60.0 / seconds : 0.0;
}

class ReadAloudPaceTest : public Testing::ServicesTest {};

// About 125 words a minute is what four- to six-year-olds follow; "slower"
// is for the very first readers.
TEST_F(ReadAloudPaceTest, EveryLanguageSpeaksAboutOneHundredTwentyFiveWordsAMinuteAndSlowerAboutNinetyFive)
{
    std::string why;
    auto speech = Platform::EspeakSpeechBackend::Open(std::make_unique<CountingOutput>(), why);
    if (!speech) {
        GTEST_SKIP() << why;
    }
    for (const std::string& language : Platform::Localization::Languages()) {
        SCOPED_TRACE(language);
        std::vector<std::string> stories = Stories(language);
        ASSERT_GE(stories.size(), 3u);
        ReadAloudService::LanguageVoice voice = ReadAloudService::LoadVoice(language);
        double normal = Pace(*speech, voice, ReadAloudSpeed::Normal, stories);
        double slower = Pace(*speech, voice, ReadAloudSpeed::Slower, stories);
        std::printf("%-10s normal %5.1f  slower %5.1f words a minute\n", language.c_str(), normal, slower);
        EXPECT_NEAR(normal, 125.0, 7.0);
        EXPECT_NEAR(slower, 95.0, 6.0);
    }
}

}  // namespace
