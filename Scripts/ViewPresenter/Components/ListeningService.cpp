// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/ViewPresenter/Components/ListeningService.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Speech/SpokenWords.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

using Shared::Audio::ReadAloudService;
using Shared::DependencyInjection::InstanceLocator;

namespace {
// Follows a child reading a label's text aloud and marks the words already read. Toggle() starts a
// reading, which splits the text into words and hands them to the platform's listener. From then
// on OnFrame() passes newly heard words to the follower, gives help with a word when it is due,
// and redraws the marks. Every ending goes through Finish(), which clears the label and, if the
// reading ran to its own end, reports the result. Label, text, ranges and follower belong to the
// one reading in progress.
Platform::Ref<Shared::Persistence::DatabaseService> databaseService()
{
    return InstanceLocator::Get<Shared::Persistence::DatabaseService>();
}
Platform::Ref<ReadAloudService> readAloudService() { return InstanceLocator::Get<ReadAloudService>(); }

std::string ModelOfCurrentLanguage()
{
    auto voices = readAloudService();
    return voices ? voices->VoiceOf(Platform::Localization::CurrentLanguage()).speechModel : std::string();
}
}  // namespace

void ListeningService::OnCreated() { InstanceLocator::Bind<ListeningService>(this); }

bool ListeningService::IsOn() const
{
    // Off is the default: a missing database or a key never stored both give false.
    auto database = databaseService();
    return database && database->Get<int>(DATABASE_LISTEN_KEY, 0) == 1;
}

void ListeningService::SetOn(bool on)
{
    // A reading in progress ends without a result before the setting is stored.
    if (!on) {
        Stop();
    }
    if (auto database = databaseService()) {
        database->Set(DATABASE_LISTEN_KEY, on ? 1 : 0, true, true, true);
    }
}

// Needs the setting on, a speech model named for the current language, and that model present on
// the platform.
bool ListeningService::CanListen()
{
    if (!IsOn()) {
        return false;
    }
    std::string model = ModelOfCurrentLanguage();
    std::string why;
    if (model.empty()) {
        why = "the voice file of " + Platform::Localization::CurrentLanguage() + " names no speech model";
    } else if (Platform::ReadingListener::Current().HasModel(model, why)) {
        return true;
    }
    // insert() reports true only the first time, so each language is warned about once, however
    // often this is asked.
    if (toldWhy.insert(Platform::Localization::CurrentLanguage()).second) {
        Platform::Log::Warning("The microphone button is hidden in " + Platform::Localization::CurrentLanguage() + ": " +
                               why);
    }
    return false;
}

bool ListeningService::IsListening(const Platform::TextLabel& other) const { return active && label.Get() == &other; }

void ListeningService::Toggle(Platform::TextLabel& target, ResultAction result, ProblemAction problem)
{
    // A second call for the same label stops the reading and ignores the new callbacks. A call for
    // another label replaces both the callbacks and the reading.
    if (IsListening(target)) {
        Stop();
        return;
    }
    onResult = std::move(result);
    onProblem = std::move(problem);
    Start(target);
}

void ListeningService::Start(Platform::TextLabel& target)
{
    // The old reading ends even if the checks below refuse the new one. A refused start calls
    // neither callback.
    Stop();
    if (!CanListen() || target.Text().empty()) {
        return;
    }
    Platform::SpeechReader::Stop();  // the child reads now, not the voice
    label = Platform::Ref<Platform::TextLabel>(&target);
    // A copy, because the ranges are offsets into this text, and OnFrame() ends the reading once
    // the label's text differs from it.
    text = target.Text();
    ranges.clear();
    Platform::ListenRequest request;
    request.model = ModelOfCurrentLanguage();
    // The words as reading aloud lights them; a sentence starts after . ! ?
    std::size_t previousEnd = 0;
    for (const Platform::WordRange& word : Platform::SpokenWords::Split(text)) {
        std::string_view between = std::string_view(text).substr(previousEnd, word.begin - previousEnd);
        if (ranges.empty() || between.find_first_of(".!?") != std::string_view::npos) {
            request.sentenceStarts.push_back(ranges.size());
        }
        ranges.emplace_back(word.begin, word.end);
        request.words.push_back(text.substr(word.begin, word.end - word.begin));
        previousEnd = word.end;
    }
    follower.emplace(ranges.size());
    heardCount = 0;
    helping = false;
    active = true;
    session = Platform::ReadingListener::Current().Listen(request);
    Show();
    // OnFrame() asks for the next frame in turn, which keeps the following going while a reading
    // is active.
    Platform::Engine::Current().RequestFrame();
}

void ListeningService::Stop()
{
    if (active) {
        Finish(false);
    }
}

void ListeningService::Finish(bool report)
{
    Platform::ReadingListener::Current().Stop();
    active = false;
    if (label) {
        label->SetMarks({}, READ_COLOR);
        // If the voice is reading this label, the lit word is left to it.
        if (!Platform::SpeechReader::IsReading(*label)) {
            label->ClearLit();
        }
    }
    if (report && follower) {
        lastResult = ReadingResult{follower->Count(),        follower->ReadCount(), follower->HelpedCount(),
                                   follower->SkippedCount(), follower->Seconds(),   follower->WordsCorrectPerMinute(),
                                   {}};
        // The helped words are cut out of the stored text here, before the follower is dropped
        // below.
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            if (follower->At(i) == ReadingFollower::Word::Helped) {
                lastResult->helpedWords.push_back(text.substr(ranges[i].first, ranges[i].second - ranges[i].first));
            }
        }
        if (onResult) {
            ResultAction action = onResult;
            action(*lastResult);
        }
    }
    label = {};
    follower.reset();
    // One more frame, so that the button sees the end.
    Platform::Engine::Current().RequestFrame();
}

void ListeningService::Show()
{
    if (!label || !follower) {
        return;
    }
    std::vector<Platform::TextLabel::Range> read;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (follower->At(i) == ReadingFollower::Word::Read) {
            read.push_back(ranges[i]);
        }
    }
    label->SetMarks(std::move(read), READ_COLOR);
    // While the voice helps, it lights the word it speaks, so the expected word is not lit over
    // it.
    if (!helping) {
        if (auto expected = follower->Expected()) {
            label->SetLit(ranges[*expected].first, ranges[*expected].second);
        } else {
            label->ClearLit();
        }
    }
}

void ListeningService::OnFrame()
{
    if (!active) {
        return;
    }
    Platform::ReadingListener& listener = Platform::ReadingListener::Current();
    Platform::ListeningProgress progress = listener.Progress();
    if (!label || label->Text() != text || progress.session != session) {
        Finish(false);  // the label is gone, shows another text, or another reading began
        return;
    }
    if (progress.failed) {
        Platform::Log::Warning("Listening stopped: " + progress.problem);
        // The problem is reported after Finish(), so the callback finds the service idle and may
        // start another reading.
        ProblemAction action = onProblem;
        Finish(false);
        if (action) {
            action(progress.problem);
        }
        return;
    }
    if (!progress.checkable.empty() && heardCount == 0) {
        follower.emplace(ranges.size(), progress.checkable);
    }
    // The listener's list keeps growing and heardCount marks how far it was taken in: with 3 taken
    // and 5 listed, entries 3 and 4 are passed on.
    for (; heardCount < progress.words.size(); ++heardCount) {
        follower->Heard(progress.words[heardCount].position, progress.words[heardCount].seconds);
    }
    // The voice that helps is not heard as the child's.
    bool speaking = Platform::SpeechReader::IsReading(*label);
    if (helping && !speaking) {
        helping = false;
        listener.SetMuted(false);
    }
    if (!helping && progress.ready) {
        if (auto help = follower->HelpDue(progress.seconds, progress.lastVoice)) {
            follower->Helped(*help, progress.seconds);
            // Listening goes on behind the helped word: after help with word 3 the next one
            // expected is 4.
            listener.Resume(*help + 1);
            // Without a voice the word still counts as helped, but nothing is spoken and the
            // microphone stays unmuted.
            if (auto voice = readAloudService(); voice && voice->HasVoice()) {
                listener.SetMuted(true);
                helping = true;
                voice->ReadRange(*label, ranges[*help].first, ranges[*help].second);
            }
        }
    }
    Show();
    // Both endings, all words done or the listener stopping by itself, wait until the helping
    // voice is silent, and both report a result.
    if ((!helping && follower->Finished(progress.seconds, progress.lastVoice)) || (!progress.listening && !helping)) {
        Finish(true);
        return;
    }
    Platform::Engine::Current().RequestFrame();
}

void ListeningService::OnDisabled() { Stop(); }

STORY_COMPONENT(ListeningService, "ListeningService")
