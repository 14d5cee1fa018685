// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/TextLabel.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// A label of 400 px (20 approximate characters of 20 px) on a 1080 px canvas.
constexpr const char* kLabel = R"({ "name": "Ui", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Story", "components": [ { "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "size": [400, 300] }, { "type": "TextLabel", "text": "", "fontSize": 40 } ] } ] })";

// Each test starts with one label and a silent backend at a fixed pace, so a count of frames tells
// which word should be lit: 40 frames at 60 a second is 0.67 s, inside the second word.
class SpeechReaderTest : public Testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The backend is owned by SpeechBackend once handed to Set; this pointer only borrows it,
        // and is for use only while that backend stays installed.
        silent = new SilentSpeechBackend();
        SpeechBackend::Set(std::unique_ptr<SpeechBackend>(silent));
        Load(kLabel);
        options.voice.wordsPerMinute = 120;  // half a second a word
    }
    TextLabel& Label() { return *Get<TextLabel>("Ui/Story"); }
    // Runs frames over `seconds` and notes each newly lit word.
    std::vector<std::string> LitWordsOver(double seconds)
    {
        std::vector<std::string> seen;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step();
            std::string word = Label().LitText();
            // Only changes are noted: frames with nothing lit are skipped, and the same word lit
            // twice running appears once.
            if (!word.empty() && (seen.empty() || seen.back() != word)) {
                seen.push_back(word);
            }
        }
        return seen;
    }

    SilentSpeechBackend* silent = nullptr;
    ReadAloudOptions options;
};

TEST_F(SpeechReaderTest, LightsEachWordInTurnByTheAudioClockThenGoesIdle)
{
    Label().SetText("«Dieu dit» : l'arche d'Adam.");
    Step();
    SpeechReader::Read(Label(), options);
    EXPECT_EQ(silent->LastRequest().text, "«Dieu dit» : l'arche d'Adam.");
    // Five runs of letters at half a second each (":" is one): 2.5 s in all.
    EXPECT_EQ(LitWordsOver(2.7), (std::vector<std::string>{"Dieu", "dit", "l'arche", "d'Adam"}));
    // The words start at 0, 0.5, 1.5 and 2.0 s, with the colon taking the slot at 1.0 s without
    // adding a word to the list. Speech ends at 2.5 s, so 2.7 s is just past it.
    EXPECT_FALSE(SpeechReader::IsSpeaking());
    EXPECT_FALSE(Label().Lit());
    Step();
    // A finished reading must not keep asking for frames, or the engine would never go idle.
    EXPECT_FALSE(engine().NeedsFrame());
}

TEST_F(SpeechReaderTest, TheLitWordIsTheOneSpokenAtThatMoment)
{
    Label().SetText("one two three four");
    Step();
    SpeechReader::Read(Label(), options);
    // Words at 0, 0.5, 1.0, 1.5 s: 0.75 s in, "two" is heard.
    for (int frame = 0; frame < 45; ++frame) {
        Step();
    }
    // 0.75 s lies midway between the starts of "two" and "three", so being a frame early or late
    // does not change the answer.
    EXPECT_EQ(Label().LitText(), "two");
    EXPECT_TRUE(engine().NeedsFrame());
}

TEST_F(SpeechReaderTest, StopStartAndReplace)
{
    Label().SetText("alpha beta gamma");
    // This tree is loaded beside the first one, so both labels exist and the highlight can be seen
    // to move between them.
    Load(R"({ "name": "Other", "components": [ { "type": "Canvas" } ], "children": [ { "name": "Label",
        "components": [ { "type": "LayoutRect" }, { "type": "TextLabel", "text": "delta epsilon" } ] } ] })");
    Step();
    auto& other = *Get<TextLabel>("Other/Label");

    SpeechReader::Read(Label(), options);
    Step(40);
    EXPECT_EQ(Label().LitText(), "beta");
    SpeechReader::Read(other, options);  // another text replaces the first
    Step();
    EXPECT_FALSE(Label().Lit());
    EXPECT_TRUE(SpeechReader::IsReading(other));
    EXPECT_EQ(other.LitText(), "delta");
    SpeechReader::Stop();
    // No step comes between: Stop itself must clear the speaking state and the highlight.
    EXPECT_FALSE(SpeechReader::IsSpeaking());
    EXPECT_FALSE(other.Lit());
    Step();
    EXPECT_FALSE(engine().NeedsFrame());

    // A label destroyed while read ends the reading without a crash.
    SpeechReader::Read(other, options);
    // The reference other must not be used after this, so only the reader's own state is checked.
    engine().Destroy(Find("Other"));
    Step(2);
    EXPECT_FALSE(SpeechReader::IsSpeaking());
}

TEST_F(SpeechReaderTest, AWordAloneIsSaidAndLitAtItsPlaceInTheText)
{
    Label().SetText("¿Dónde está Noé?");
    Step();
    // This finds the second letter of "está", so the reader has to widen the offset to the whole
    // word. The backend then gets that word alone, and its position 0 must be mapped back to the
    // word's place in the label.
    std::size_t inside = Label().Text().find("st");
    ASSERT_TRUE(SpeechReader::ReadWordAt(Label(), inside, options));
    EXPECT_EQ(silent->LastRequest().text, "está");
    Step();
    EXPECT_EQ(Label().LitText(), "está");
    EXPECT_FALSE(SpeechReader::ReadWordAt(Label(), 0, options));  // on "¿"
}

TEST_F(SpeechReaderTest, LexiconRespellingsLightTheWrittenWord)
{
    auto lexicon = std::make_shared<SpeechLexicon>();
    lexicon->Add("Isaac", "Aizak");
    options.lexicon = lexicon;
    Label().SetText("Isaac ríe");
    Step();
    SpeechReader::Read(Label(), options);
    // The backend gets the respelling, while the label keeps the written name and lights that.
    EXPECT_EQ(silent->LastRequest().text, "Aizak ríe");
    EXPECT_EQ(LitWordsOver(1.2), (std::vector<std::string>{"Isaac", "ríe"}));
}

// A voice that reports each word only as it says it, half a second apart,
// and that reads written words only (as a browser's does).
class LiveSpeechBackend final : public SpeechBackend {
public:
    explicit LiveSpeechBackend(Engine& engine) : engine(engine) {}
    bool Available() const override { return true; }
    std::uint64_t Speak(const SpeechRequest& request) override
    {
        said = request.text;
        // Progress measures from this moment, so a new text restarts the clock.
        start = engine.Time().realTime;
        speaking = true;
        return ++utterance;
    }
    void Stop() override { speaking = false; }
    void SetVolume(float) override {}
    bool ReadsPhonemes() const override { return false; }
    SpeechProgress Progress() override
    {
        double played = engine.Time().realTime - start;
        std::vector<WordEvent> events;
        for (const WordRange& word : SpokenWords::Split(said)) {
            // The number of events so far serves as the word's index. Once a word is still to
            // come, the count stops growing and the later words fail the same test. At 1.2 s the
            // words at 0, 0.5 and 1.0 s are reported, and the one at 1.5 s is not.
            double at = 0.5 * static_cast<double>(events.size());
            if (at <= played) {
                events.push_back({word.firstCharacter, at});
            }
        }
        double length = 0.5 * static_cast<double>(SpokenWords::Split(said).size());
        // Once false this stays false until the next Speak, so a stopped voice does not start
        // again by itself.
        speaking = speaking && played < length;
        // A length of -1 says the total is not known yet; the real one is given only when speech
        // has ended.
        return {utterance, speaking, played, speaking ? -1.0 : length, events};
    }
    std::string said;

private:
    Engine& engine;
    std::uint64_t utterance = 0;
    double start = 0.0;
    bool speaking = false;
};

TEST_F(SpeechReaderTest, AVoiceThatReportsWordsAsItSaysThemLightsEachInTurnWithWrittenNames)
{
    auto* live = new LiveSpeechBackend(engine());
    // This replaces the fixture's backend, so silent is not used from here on.
    SpeechBackend::Set(std::unique_ptr<SpeechBackend>(live));
    auto lexicon = std::make_shared<SpeechLexicon>();
    lexicon->Add("Isaac", "[[aIz@k]]");
    options.lexicon = lexicon;
    Label().SetText("Isaac and Rebekah laugh");
    Step();
    SpeechReader::Read(Label(), options);
    // The lexicon holds phonemes for Isaac, but this voice does not read them, so the written name
    // must be sent.
    EXPECT_EQ(live->said, "Isaac and Rebekah laugh");
    EXPECT_EQ(LitWordsOver(2.2), (std::vector<std::string>{"Isaac", "and", "Rebekah", "laugh"}));
}

TEST_F(SpeechReaderTest, RangesAndHitsFollowWrappedLines)
{
    // 20 characters a line: "the ark was big and" / "the rain came down".
    Label().SetText("the ark was big and the  rain came down");
    Step();
    ASSERT_EQ(Label().DrawnBlock()->lines.size(), 2u);
    Rect origin = Label().DrawnRect();
    // The two spaces before "rain" are drawn as one: it starts five bytes after "the" begins but
    // is drawn at column 4 of its line.
    std::size_t rain = Label().Text().find("rain");
    auto rects = Label().RangeRects(rain, rain + 4);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].x, origin.x + 4 * 20);  // after "the " on the second line
    EXPECT_FLOAT_EQ(rects[0].y, origin.y + 50);
    EXPECT_FLOAT_EQ(rects[0].width, 4 * 20);
    // A range over the break lights both lines.
    EXPECT_EQ(Label().RangeRects(Label().Text().find("and"), rain).size(), 2u);

    // 105 px across is column 5 and 60 px down is the second line, which is the "a" of "rain".
    EXPECT_EQ(Label().ByteAt({origin.x + 5 * 20 + 5, origin.y + 60}), rain + 1);
    EXPECT_EQ(Label().ByteAt({origin.x + 10, origin.y + 10}), 0u);
    EXPECT_FALSE(Label().ByteAt({origin.x + 10, origin.y + 120}));   // below the text
    // The second line has 18 characters and ends at 360 px, so 399 is inside the label but past
    // its text.
    EXPECT_FALSE(Label().ByteAt({origin.x + 399, origin.y + 60}));   // past the line's end

    // The lit word gets a mark behind it and a bar under it in the text's colour, both before the text.
    Label().SetLit(rain, rain + 4);
    Step();
    const DrawList& list = screen->LastDrawList();
    auto text = std::find_if(list.begin(), list.end(), [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Text; });
    ASSERT_NE(text, list.end());
    // Two commands must come before the text, or the iterators below would step before the start
    // of the list.
    ASSERT_GE(text - list.begin(), 2);
    const DrawCommand& mark = *(text - 2);
    const DrawCommand& bar = *(text - 1);
    EXPECT_EQ(mark.kind, DrawCommand::Kind::Fill);
    EXPECT_NEAR(mark.rect.y, rects[0].y, 0.5);
    EXPECT_NEAR(mark.rect.height, rects[0].height, 0.5);
    EXPECT_EQ(bar.kind, DrawCommand::Kind::Fill);
    EXPECT_EQ(bar.color, text->color);
    EXPECT_FLOAT_EQ(bar.rect.x, rects[0].x);
    EXPECT_FLOAT_EQ(bar.rect.width, rects[0].width);
    Label().ClearLit();
    Step();
    // This scene draws no other fills, so a count of zero shows that both the mark and the bar are
    // gone.
    EXPECT_EQ(std::count_if(screen->LastDrawList().begin(), screen->LastDrawList().end(),
                            [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Fill; }),
              0);
}

TEST_F(SpeechReaderTest, ShrunkTextStillMapsItsWords)
{
    // At 40 px a character takes 20 px, so the 18 characters need 360 px and cannot fit on one
    // line of the 200 by 50 box.
    Load(R"({ "name": "Small", "components": [ { "type": "Canvas" } ], "children": [ { "name": "Label", "components": [
        { "type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [200, 50] },
        { "type": "TextLabel", "text": "a long answer here", "fontSize": 40, "shrinkToFit": true, "minFontSize": 10 } ] } ] })");
    Step();
    auto& label = *Get<TextLabel>("Small/Label");
    int pixels = label.DrawnBlock()->style.pixelSize;
    ASSERT_LT(pixels, 40);
    // Half the pixel size is the approximate character width, taken from the shrunk size since the
    // ranges must follow what is drawn.
    float character = pixels * 0.5f;
    std::size_t answer = label.Text().find("answer");
    auto rects = label.RangeRects(answer, answer + 6);
    ASSERT_FALSE(rects.empty());
    EXPECT_NEAR(rects[0].width, 6 * character, 0.01);
    // A point half a character into the word's first rectangle must lead back to its first byte,
    // so RangeRects and ByteAt have to agree.
    auto hit = label.ByteAt({rects[0].x + character * 0.5f, rects[0].y + 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, answer);
}

}  // namespace
