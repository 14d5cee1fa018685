// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/PocketSphinxListener.h"

#include "Platform/Core/Log.h"
#include "Platform/Listening/Microphone.h"
#include "Platform/Listening/ReadingGrammar.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/glist.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace Platform {

namespace {
// Follows a reader through a known text with PocketSphinx. Listen opens a session and the
// microphone; a worker thread pops the sound, decodes it against a grammar of the text's words and
// appends the positions it hears to the shared progress, which the caller polls. One mutex guards
// progress, the pending request, the model cache, mute and the resume point, while the decoder is
// used by the worker alone. Sessions are numbered: once the number moves on, the worker leaves its
// session and its late words are not recorded. The microphone is started and stopped on the
// caller's side, not by the worker.
constexpr std::size_t kBlock = 1024;  // 64 ms at 16 kHz
// Ten seconds of sound: far more than a decoder falls behind by, and a
// fixed bound however long the microphone stays open.
constexpr std::size_t kBufferSamples = Microphone::SAMPLE_RATE * 10;
// How long the best guess must stay unchanged before its last word is reported.
constexpr double kSettleSeconds = 0.25;
// Seconds of sound after which an utterance is ended even without a pause.
constexpr double kLongestUtterance = 20.0;
// Checked between dictionary lines, so the last line read may take the set a little past it.
constexpr std::size_t kMostPhones = 100;

struct ConfigFree {
    void operator()(cmd_ln_t* config) const { cmd_ln_free_r(config); }
};
struct DecoderFree {
    void operator()(ps_decoder_t* decoder) const { ps_free(decoder); }
};
struct FsgFree {
    void operator()(fsg_model_t* fsg) const { fsg_model_free(fsg); }
};
// For the strings ps_lookup_word returns, which come from the library's own allocator and belong
// to the caller.
struct TextFree {
    void operator()(char* text) const { ckd_free(text); }
};

// Lower case for dictionary look-ups: ASCII and the Latin-1 capitals, the
// letters of the game's languages; the typographic apostrophe as the plain one.
std::string Lower(const std::string& word)
{
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Where char is signed, bytes above 127 are negative and would never equal 0xC3 or 0xE2
        // without this cast.
        auto c = static_cast<unsigned char>(word[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < word.size()) {
            auto next = static_cast<unsigned char>(word[i + 1]);
            out += static_cast<char>(c);
            // In UTF-8 these capitals and their small letters differ by 32 in the second byte: É
            // is C3 89, é is C3 A9. C3 97 is the multiplication sign, which has no small form.
            out += static_cast<char>(next >= 0x80 && next <= 0x9E && next != 0x97 ? next + 32 : next);
            ++i;
        } else if (c == 0xE2 && i + 2 < word.size() && static_cast<unsigned char>(word[i + 1]) == 0x80 &&
                   static_cast<unsigned char>(word[i + 2]) == 0x99) {
            out += '\'';
            // The loop's own step skips the first of the three bytes, this the other two.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
}  // namespace

struct PocketSphinxDecoder {
    std::string code;
    // Declared before decoder, so it is destroyed after it.
    std::unique_ptr<cmd_ln_t, ConfigFree> config;
    std::unique_ptr<ps_decoder_t, DecoderFree> decoder;
    std::vector<std::string> phones;  // of the dictionary, as words "storyph_<phone>"
    std::uint64_t serial = 0;         // names each text's words apart
    int search = 0;                   // alternates between two search names

    // Gives the phones of a word, separated by spaces. The whole word is tried first, so a
    // dictionary entry that contains a hyphen or an apostrophe wins over its parts.
    std::optional<std::string> Pronounce(const std::string& written)
    {
        auto lookup = [&](const std::string& word) -> std::optional<std::string> {
            std::unique_ptr<char, TextFree> phones(ps_lookup_word(decoder.get(), word.c_str()));
            return phones ? std::optional<std::string>(phones.get()) : std::nullopt;
        };
        std::string word = Lower(written);
        if (auto whole = lookup(word)) {
            return whole;
        }
        // "là-bas", "l'arche": the parts one after the other.
        std::string joined;
        std::string part;
        bool any = false;
        // The added hyphen closes the last part: "là-bas-" looks up "là", then "bas".
        for (char c : word + "-") {
            if (c == '-' || c == '\'') {
                if (!part.empty()) {
                    auto found = lookup(part);
                    if (!found && c == '\'') {
                        // Some dictionaries list an elided word with its apostrophe: for "l'arche"
                        // this tries "l" and then "l'".
                        found = lookup(part + "'");
                    }
                    if (!found) {
                        // One unknown part makes the whole word unknown, as half a pronunciation
                        // would never match what is read.
                        return std::nullopt;
                    }
                    joined += (any ? " " : "") + *found;
                    any = true;
                }
                part.clear();
            } else {
                part += c;
            }
        }
        // Still false when the word held nothing but hyphens and apostrophes.
        return any ? std::optional<std::string>(joined) : std::nullopt;
    }
};

namespace {
// Builds a decoder for one model, or returns null with the reason in why. The unique_ptr members
// release whatever was already made when a later step fails.
std::unique_ptr<PocketSphinxDecoder> LoadDecoder(const SpeechModel& model, std::string& why)
{
    err_set_logfp(nullptr);  // the library's own log would go to the terminal
    auto loaded = std::make_unique<PocketSphinxDecoder>();
    loaded->code = model.code;
    std::vector<std::string> arguments{"story-stars", "-hmm", model.acousticFolder, "-dict", model.dictionary,
                                       "-samprate", "16000"};
    // These point into the strings of arguments, which must not change or go away before the
    // parse.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // Count and pointer both skip the program name. TRUE asks for strict parsing, so an option the
    // library does not know fails.
    loaded->config.reset(cmd_ln_parse_r(nullptr, ps_args(), static_cast<int32>(argv.size() - 1), argv.data() + 1, TRUE));
    if (!loaded->config) {
        why = "the speech model for \"" + model.code + "\" has settings the recogniser does not take";
        return nullptr;
    }
    loaded->decoder.reset(ps_init(loaded->config.get()));
    if (!loaded->decoder) {
        why = "the speech model in " + model.acousticFolder + " cannot be loaded (damaged or incomplete)";
        return nullptr;
    }
    // The phones of the dictionary: the garbage path says any run of them.
    std::ifstream dictionary(model.dictionary);
    // The set keeps each phone once, however many words use it.
    std::set<std::string> phones;
    for (std::string line; std::getline(dictionary, line) && phones.size() < kMostPhones;) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        for (std::string phone; fields >> phone;) {
            phones.insert(phone);
        }
    }
    for (const std::string& phone : phones) {
        std::string name = "storyph_" + phone;
        // Grammar arcs carry words, so each phone becomes a word of one sound. FALSE leaves the
        // active search alone; the words come into use with the grammar startUtterance sets later.
        // A phone the library refuses is left out of the list.
        if (ps_add_word(loaded->decoder.get(), name.c_str(), phone.c_str(), FALSE) >= 0) {
            loaded->phones.push_back(name);
        }
    }
    if (loaded->phones.empty()) {
        why = "the dictionary " + model.dictionary + " has no pronunciations";
        return nullptr;
    }
    return loaded;
}

// A token of a hypothesis as a position of the text: "storyw<serial>_<position>".
std::optional<std::size_t> PositionOf(const std::string& token, const std::string& prefix)
{
    // Garbage phones, fillers and words of an earlier text stop here.
    if (token.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    // The library may mark an alternative pronunciation in brackets: with the prefix "storyw3_",
    // the token "storyw3_12(2)" gives 12.
    std::size_t end = token.find('(', prefix.size());
    std::string digits = token.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
    // Six digits at most keep stoul from throwing on a number out of range.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(digits));
}
}  // namespace

PocketSphinxListener::PocketSphinxListener(std::vector<std::string> roots)
    : roots(std::move(roots)), buffer(kBufferSamples)
{
}

// The worker uses this object's members, so it is joined before they go. Stop makes Follow leave
// its session, and quit then makes Work return instead of waiting for another request.
PocketSphinxListener::~PocketSphinxListener()
{
    Stop();
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    buffer.Close();
    if (worker.joinable()) {
        worker.join();
    }
}

// Looks for a model once per code and remembers the outcome. A failure is cached with its reason,
// so a model installed later is not noticed by this object. Takes the mutex itself, so Listen
// calls it before locking.
bool PocketSphinxListener::HasModel(const std::string& code, std::string& why)
{
    std::lock_guard lock(mutex);
    auto found = models.find(code);
    if (found == models.end()) {
        std::string problem;
        found = models.emplace(code, SpeechModel::Find(roots, code, problem)).first;
        problems[code] = problem;
    }
    if (!found->second) {
        why = problems[code];
    }
    return found->second.has_value();
}

// Starts a new session in place of the running one and returns its number. The number comes back
// even when listening cannot begin; the caller learns of that from Progress.
std::uint64_t PocketSphinxListener::Listen(const ListenRequest& request)
{
    Stop();
    std::uint64_t session = 0;
    std::string why;
    bool model = HasModel(request.model, why);
    {
        std::lock_guard lock(mutex);
        // Taken before the reset below and put back after it, so numbers keep rising. Stop has
        // raised it once already: from 4, Stop makes 5 and this makes 6.
        session = ++progress.session;
        progress = ListeningProgress{};
        progress.session = session;
        progress.listening = model;
        progress.failed = !model;
        progress.problem = why;
        resumeFrom.reset();
        muted = false;
        if (model) {
            pending = request;
            pendingSession = session;
        }
    }
    if (!model) {
        return session;
    }
    // Stop closed the buffer, and a closed buffer discards what is pushed, so it has to reopen
    // before the microphone starts.
    buffer.Reopen();
    std::string micProblem;
    if (!Microphone::Current().Start(buffer, micProblem)) {
        // Fail locks the mutex itself, so it comes before the lock below.
        Fail(session, micProblem);
        std::lock_guard lock(mutex);
        // Without sound there is nothing to follow, so the request is withdrawn.
        pending.reset();
        return session;
    }
    microphoneOpen = true;
    // The thread is started once and then serves later sessions. A new one finds pending already
    // set and does not depend on the notify.
    if (!worker.joinable()) {
        worker = std::thread([this] { Work(); });
    }
    wake.notify_all();
    return session;
}

// Only stores the position. The worker takes it up when the current utterance ends, and only if it
// lies ahead of the furthest word heard.
void PocketSphinxListener::Resume(std::size_t from)
{
    std::lock_guard lock(mutex);
    resumeFrom = from;
}

void PocketSphinxListener::SetMuted(bool value)
{
    std::lock_guard lock(mutex);
    muted = value;
}

void PocketSphinxListener::Stop()
{
    {
        std::lock_guard lock(mutex);
        pending.reset();
        progress.listening = false;
        ++progress.session;  // the worker lets go of the session it follows
    }
    if (microphoneOpen) {
        Microphone::Current().Stop();
        microphoneOpen = false;
    }
    // Closed after the session number has changed, so a worker woken by it finds Current false and
    // records no further words.
    buffer.Close();
}

// Returns a copy of the state, and is also where a microphone is closed after a failure or the end
// of the sound. It therefore has to be polled while a session runs.
ListeningProgress PocketSphinxListener::Progress()
{
    if (microphoneOpen && Microphone::Current().Failed()) {
        // Whether or not the worker has seen the sound stop yet.
        std::lock_guard lock(mutex);
        // A problem already noted is kept, as it came first.
        if (!progress.failed) {
            progress.listening = false;
            progress.failed = true;
            progress.problem = "the microphone stopped";
        }
    }
    ListeningProgress copy;
    {
        std::lock_guard lock(mutex);
        copy = progress;
    }
    if (!copy.listening && microphoneOpen) {
        // Failed or ended: the microphone closes here, where it opened.
        Microphone::Current().Stop();
        microphoneOpen = false;
        // The session number stays, so a worker still following decodes what is left and adds the
        // last utterance's words. Words can thus arrive after listening has turned false.
        buffer.Close();
    }
    return copy;
}

void PocketSphinxListener::Fail(std::uint64_t session, const std::string& problem)
{
    std::lock_guard lock(mutex);
    // A failure from a session that has been replaced must not mark the new one.
    if (progress.session == session) {
        progress.failed = true;
        progress.listening = false;
        progress.problem = problem;
    }
}

bool PocketSphinxListener::Current(std::uint64_t session)
{
    std::lock_guard lock(mutex);
    return progress.session == session && !quit;
}

// Takes one request at a time. There is a single pending slot, so of several Listen calls made
// while the worker is busy, only the latest is followed.
void PocketSphinxListener::Work()
{
    for (;;) {
        ListenRequest request;
        std::uint64_t session = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return quit || pending.has_value(); });
            if (quit) {
                return;
            }
            request = std::move(*pending);
            pending.reset();
            session = pendingSession;
        }
        Follow(request, session);
    }
}

// Runs one session on the worker: readies the decoder, adds the text's words, checks that the
// model knows enough of them, then decodes block by block until the session changes or the sound
// ends. Times are seconds of sound decoded, not of the clock.
void PocketSphinxListener::Follow(const ListenRequest& request, std::uint64_t session)
{
    if (!decoder || decoder->code != request.model) {
        // The old decoder is freed first, so two models are never loaded at once.
        decoder.reset();
        std::string why;
        std::optional<SpeechModel> model;
        {
            // Copied under the lock, since Listen may add to the map meanwhile; loading then runs
            // without holding up the caller.
            std::lock_guard lock(mutex);
            auto found = models.find(request.model);
            model = found != models.end() ? found->second : std::nullopt;
        }
        decoder = model ? LoadDecoder(*model, why) : nullptr;
        if (!decoder) {
            Log::Error("Listening is off: " + why);
            Fail(session, why);
            return;
        }
    }
    ps_decoder_t* ps = decoder->decoder.get();

    // The text's words, each a word of its own in the dictionary.
    const std::size_t words = request.words.size();
    std::vector<bool> pronounced(words, false);
    std::string prefix = "storyw" + std::to_string(++decoder->serial) + "_";
    std::size_t known = 0;
    for (std::size_t i = 0; i < words; ++i) {
        if (auto phones = decoder->Pronounce(request.words[i])) {
            // Named by position, not spelling, so a word that occurs twice in the text still tells
            // which occurrence was heard.
            std::string name = prefix + std::to_string(i);
            pronounced[i] = ps_add_word(ps, name.c_str(), phones->c_str(), FALSE) >= 0;
            known += pronounced[i] ? 1 : 0;
        }
    }
    // A model for another language knows few of the text's words (names
    // aside, a text's own language knows nearly all).
    if (words == 0 || known * 4 < words * 3) {
        // Fewer than three quarters known: 7 of 10 gives 28 < 30 and is refused, 8 of 10 gives 32
        // and passes. An empty text is refused as well.
        std::string why = "the speech model \"" + request.model + "\" knows " + std::to_string(known) + " of the " +
                          std::to_string(words) + " words of the text (a model for another language?)";
        Log::Error("Listening is off for this text: " + why);
        Fail(session, why);
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (progress.session == session) {
            progress.checkable = pronounced;
            progress.ready = true;
        }
    }

    logmath_t* logmath = ps_get_logmath(ps);
    // The language weight, which scales the grammar's log probabilities against the sound scores.
    float lw = cmd_ln_float32_r(decoder->config.get(), "-lw");
    // Sets a grammar that begins at word `from` and opens an utterance on it. The previous
    // utterance must have ended; false means the library refused a step.
    auto startUtterance = [&](std::size_t from) {
        ReadingGrammar grammar = ReadingGrammar::Build(pronounced, request.sentenceStarts, decoder->phones.size(), from);
        std::string name = "storyreading" + std::to_string(decoder->search);
        std::unique_ptr<fsg_model_t, FsgFree> fsg(
            fsg_model_init(name.c_str(), logmath, lw, static_cast<int32>(grammar.states)));
        fsg->start_state = static_cast<int32>(grammar.start);
        fsg->final_state = static_cast<int32>(grammar.final);
        for (const ReadingGrammar::Arc& arc : grammar.arcs) {
            int32 logp = static_cast<int32>(logmath_log(logmath, arc.probability) * lw);
            if (arc.kind == ReadingGrammar::Kind::Pass) {
                // A pass moves between states without a word being said.
                fsg_model_null_trans_add(fsg.get(), static_cast<int32>(arc.from), static_cast<int32>(arc.to), logp);
                continue;
            }
            std::string word = arc.kind == ReadingGrammar::Kind::Word ? prefix + std::to_string(arc.item)
                                                                     : decoder->phones[arc.item];
            int wid = fsg_model_word_add(fsg.get(), word.c_str());
            fsg_model_trans_add(fsg.get(), static_cast<int32>(arc.from), static_cast<int32>(arc.to), logp, wid);
        }
        // Passes may follow passes (an entry onto a word without a sound).
        glist_free(fsg_model_null_trans_closure(fsg.get(), nullptr));
        std::string old = "storyreading" + std::to_string(1 - decoder->search);
        if (ps_set_fsg(ps, name.c_str(), fsg.get()) != 0 || ps_set_search(ps, name.c_str()) != 0) {
            return false;
        }
        // Dropped only after its successor is active, so grammars do not pile up over a long
        // reading. On a decoder's first utterance there is no search of this name yet.
        ps_unset_search(ps, old.c_str());
        decoder->search = 1 - decoder->search;
        return ps_start_utt(ps) == 0;
    };

    std::size_t furthest = 0;  // the word after the furthest one heard
    bool any = false;
    if (!startUtterance(0)) {
        Fail(session, "the recogniser did not take the text's grammar");
        return;
    }
    double seconds = 0.0;
    double utteranceStart = 0.0;
    bool hadSpeech = false;
    std::vector<std::size_t> tokens;  // the current utterance's words, best guess
    std::size_t settled = 0;          // of them, reported
    double changed = 0.0;             // when the best guess last changed
    // Publishes the tokens from settled up to upTo and never takes one back. furthest only grows:
    // after words 8 and 9, going back to 5 leaves it at 10.
    auto report = [&](std::size_t upTo, double at) {
        std::lock_guard lock(mutex);
        for (; settled < upTo && settled < tokens.size(); ++settled) {
            std::size_t position = tokens[settled];
            if (progress.session == session) {
                progress.words.push_back({position, at});
            }
            if (!any || position + 1 > furthest) {
                furthest = position + 1;
            }
            any = true;
        }
    };
    // Reads the whole guess for the current utterance again, since the decoder may revise earlier
    // words as more sound comes in.
    auto readHypothesis = [&] {
        std::vector<std::size_t> now;
        if (const char* hyp = ps_get_hyp(ps, nullptr)) {
            std::istringstream words(hyp);
            for (std::string token; words >> token;) {
                if (auto position = PositionOf(token, prefix)) {
                    now.push_back(*position);
                }
            }
        }
        // What was reported stays; the guess after it may change.
        if (now.size() < settled || !std::equal(tokens.begin(), tokens.begin() + static_cast<long>(settled), now.begin())) {
            // With 3 4 reported and a new guess of 3 5 6, the result is 3 4 6. A guess shorter
            // than what was reported leaves just the reported words.
            std::vector<std::size_t> kept(tokens.begin(), tokens.begin() + static_cast<long>(settled));
            for (std::size_t i = settled; i < now.size(); ++i) {
                kept.push_back(now[i]);
            }
            now = std::move(kept);
        }
        if (now != tokens) {
            tokens = std::move(now);
            // An unchanged guess keeps its old time, and so ages towards kSettleSeconds.
            changed = seconds;
        }
    };
    // Closes the utterance, reports all its words whether settled or not, and opens the next one
    // after the furthest word. The hypothesis is read after ps_end_utt because ending the
    // utterance can still change it.
    auto endUtterance = [&] {
        ps_end_utt(ps);
        readHypothesis();
        report(tokens.size(), seconds);
        tokens.clear();
        settled = 0;
        std::size_t from = furthest;
        {
            std::lock_guard lock(mutex);
            if (resumeFrom) {
                // Resume skips ahead but not back: with furthest at 12, a resume at 8 stays at 12
                // and one at 20 goes to 20.
                from = std::max(from, *resumeFrom);
                furthest = from;
                resumeFrom.reset();
            }
        }
        utteranceStart = seconds;
        hadSpeech = false;
        // A resume point past the end of the text is held to the end.
        return startUtterance(std::min(from, words));
    };

    while (Current(session)) {
        // The short wait lets the loop notice a changed session even when no sound comes.
        std::vector<std::int16_t> block = buffer.Pop(kBlock, 0.05);
        if (block.empty()) {
            // An empty block alone means only that no sound came in time; with the buffer closed,
            // it is the end.
            if (buffer.Closed()) {
                if (Current(session)) {
                    // Before listening turns false, and outside the lock, which endUtterance takes
                    // itself.
                    endUtterance();
                    std::lock_guard lock(mutex);
                    progress.listening = false;
                }
                break;
            }
            continue;
        }
        {
            std::lock_guard lock(mutex);
            if (muted) {
                // Silence instead of skipping the block, so that the session's time keeps running.
                std::fill(block.begin(), block.end(), 0);
            }
        }
        // The two FALSE flags: search now rather than later, and this is not the whole utterance.
        ps_process_raw(ps, block.data(), block.size(), FALSE, FALSE);
        seconds += static_cast<double>(block.size()) / Microphone::SAMPLE_RATE;
        bool inSpeech = ps_get_in_speech(ps) != 0;
        if (inSpeech) {
            hadSpeech = true;
        }
        readHypothesis();
        // Settled: every word another follows, and the last once it has
        // held for a moment.
        std::size_t upTo = tokens.empty() ? 0 : tokens.size() - 1;
        // With tokens 3 4 5, the first two are reported at once and 5 after four full blocks
        // without a change (4 × 0.064 s = 0.256 s).
        if (!tokens.empty() && seconds - changed >= kSettleSeconds) {
            upTo = tokens.size();
        }
        report(upTo, seconds);
        {
            std::lock_guard lock(mutex);
            if (progress.session == session) {
                progress.seconds = seconds;
                if (inSpeech) {
                    progress.lastVoice = seconds;
                }
            }
        }
        // A pause ends an utterance only after speech; otherwise the silence before the first word
        // would restart the grammar with each block.
        if ((hadSpeech && !inSpeech) || seconds - utteranceStart > kLongestUtterance) {
            if (!endUtterance()) {
                Fail(session, "the recogniser did not take the text's grammar");
                break;
            }
        }
    }
    // endUtterance opens a new utterance as it closes the old one. The decoder is kept for the
    // next session, which must be able to start its own.
    ps_end_utt(ps);
}

}  // namespace Platform
