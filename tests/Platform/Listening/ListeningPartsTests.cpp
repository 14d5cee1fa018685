// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/TemporaryFolder.h"
#include "Platform/Listening/CaptureBuffer.h"
#include "Platform/Listening/ReadingGrammar.h"
#include "Platform/Listening/SpeechModel.h"
#include "Platform/Listening/WavFileMicrophone.h"
#include "tests/Platform/Listening/SpokenReading.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace {

using namespace Platform;

// Half an hour of an open microphone that nobody reads from: the buffer
// keeps its size and the newest sound, and counts what it let go.
TEST(CaptureBufferTest, ThirtyMinutesOfUnreadSoundKeepTheBoundAndTheNewestSamples)
{
    CaptureBuffer buffer(16000);
    std::vector<std::int16_t> block(320);
    const std::uint64_t total = 30ull * 60 * 16000;
    for (std::uint64_t sent = 0; sent < total; sent += block.size()) {
        std::iota(block.begin(), block.end(), static_cast<std::int16_t>(sent % 30000));
        buffer.Push(block.data(), block.size());
    }
    EXPECT_EQ(buffer.Pushed(), total);
    EXPECT_EQ(buffer.Dropped(), total - 16000);
    std::vector<std::int16_t> kept = buffer.Pop(100000, 0.0);
    ASSERT_EQ(kept.size(), 16000u);
    EXPECT_EQ(kept.back(), block.back());
    EXPECT_TRUE(buffer.Pop(10, 0.0).empty());
    buffer.Close();
    EXPECT_TRUE(buffer.Pop(10, 1.0).empty()) << "a closed buffer does not wait";
}

struct WavCase {
    const char* name;
    std::vector<unsigned char> bytes;
    bool decodes;
    std::size_t samples;
};

std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

std::vector<unsigned char> WithByte(std::vector<unsigned char> bytes, std::size_t at, unsigned char value)
{
    bytes[at] = value;
    return bytes;
}

TEST(WavFileMicrophoneTest, DecodesSixteenBitPcmToSixteenKilohertzMonoAndRefusesTheRest)
{
    std::vector<std::int16_t> second(16000, 1000);
    std::vector<std::int16_t> stereo32k(2 * 32000, -2000);
    auto mono = Testing::SpokenReading::Wav(second, 16000);
    const WavCase cases[] = {
        {"16 kHz mono as it is", mono, true, 16000},
        {"32 kHz stereo, halved and mixed", Testing::SpokenReading::Wav(stereo32k, 32000, 2), true, 16000},
        {"22.05 kHz resampled", Testing::SpokenReading::Wav(std::vector<std::int16_t>(22050, 5), 22050), true, 16000},
        {"a recording cut short keeps what it has", Cut(mono, 44 + 2000), true, 1000},
        {"not a WAV file", std::vector<unsigned char>(100, 'x'), false, 0},
        {"8-bit samples", WithByte(mono, 34, 8), false, 0},
        {"not PCM", WithByte(mono, 20, 3), false, 0},
        {"no data chunk", Cut(mono, 36), false, 0},
        {"a chunk size past the end", WithByte(WithByte(mono, 16, 0xFF), 19, 0xFF), false, 0},
    };
    for (const WavCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::string why;
        auto samples = WavFileMicrophone::Decode(test.bytes, why);
        ASSERT_EQ(samples.has_value(), test.decodes) << why;
        if (samples) {
            EXPECT_NEAR(static_cast<double>(samples->size()), static_cast<double>(test.samples), 1.0);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    auto mixed = WavFileMicrophone::Decode(Testing::SpokenReading::Wav(stereo32k, 32000, 2), why);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->front(), -2000);
}

TEST(ReadingGrammarTest, EachStateGoesOnSkipsOrSaysSomethingElseAndTheEntryTakesUpTheText)
{
    // "We ran. Zog sat down." with "Zog" unknown to the dictionary, taken up at "sat".
    std::vector<bool> pronounced{true, true, false, true, true};
    ReadingGrammar grammar = ReadingGrammar::Build(pronounced, {0, 2}, 3, 3);
    using Kind = ReadingGrammar::Kind;
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;  // (item, to)
    auto arcs = [&](std::size_t from, Kind kind) {
        Pairs found;
        for (const auto& arc : grammar.arcs) {
            if (arc.from == from && arc.kind == kind) {
                found.emplace_back(arc.item, arc.to);
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(grammar.states, 7u);
    EXPECT_EQ(grammar.final, 5u);
    EXPECT_EQ(grammar.start, 6u);
    // From "ran": "ran" next, or "sat" two on; "Zog" has no sound to skip to.
    EXPECT_EQ(arcs(1, Kind::Word), (Pairs{{1, 2}, {3, 4}}));
    // "Zog" is passed without a sound; nothing says it.
    EXPECT_EQ(arcs(2, Kind::Pass), (Pairs{{2, 3}}));
    for (const auto& arc : grammar.arcs) {
        EXPECT_FALSE(arc.kind == Kind::Word && arc.item == 2);
    }
    // After a pause: at "sat", one or two words before it, the start of its
    // sentence ("Zog", two before) and of the text.
    // and, faintly, each later word (a reader the decoder has lost).
    EXPECT_EQ(arcs(6, Kind::Pass), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_TRUE(arcs(6, Kind::Word).empty());
    // Every state of the text may hear something else: each phone, back to itself.
    for (std::size_t state = 0; state <= grammar.final; ++state) {
        EXPECT_EQ(arcs(state, Kind::Phone), (Pairs{{0, state}, {1, state}, {2, state}}));
    }
}

void Touch(const std::filesystem::path& file, const std::string& text = "x")
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(SpeechModelTest, AFolderNeedsAnAcousticModelAndADictionaryAndSaysWhichIsMissing)
{
    TemporaryFolder roots;
    auto first = roots.Path() / "first";
    auto second = roots.Path() / "second";
    // The first root's "fr" has only a dictionary; the second's is complete.
    Touch(first / "fr" / "fr.dict", "bonjour b o~ j u r\n");
    // Files that start as model files do.
    Touch(second / "fr" / "acoustic" / "mdef", "BMDF...");
    for (const char* file : {"means", "variances", "transition_matrices"}) {
        Touch(second / "fr" / "acoustic" / file, "s3\n...");
    }
    Touch(second / "fr" / "acoustic" / "sendump", std::string(4, '\0') + "BEGIN...");
    Touch(second / "fr" / "fr.dict", "bonjour b o~ j u r\n");
    std::string why;
    auto found = SpeechModel::Find({first.string(), second.string()}, "fr", why);
    ASSERT_TRUE(found) << why;
    EXPECT_EQ(found->acousticFolder, (second / "fr" / "acoustic").string());
    EXPECT_EQ(found->dictionary, (second / "fr" / "fr.dict").string());

    EXPECT_FALSE(SpeechModel::Find({first.string()}, "fr", why));
    EXPECT_THAT(why, ::testing::HasSubstr("lacks an acoustic model folder"));
    EXPECT_FALSE(SpeechModel::Find({first.string(), second.string()}, "de", why));
    EXPECT_THAT(why, ::testing::HasSubstr("no speech model for \"de\""));
}

}  // namespace
