// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ReadersTransfer.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/DocumentsFolder.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <ostream>
#include <system_error>

using Platform::Localization;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {
// Moves readers between this device and readers files. Export copies the profiles and histories,
// mends the copies so that ReadersFile::Read will accept them, and writes them out whole. Import
// reads a file, drops plays dated too far ahead, lets Merge change the game's own list of readers,
// saves that list and only then adds the history. Both answer with a localized message for the
// player. RunCommand runs either one outside the game, and must first set up the database service
// and the list of readers that they look up.
std::string Term(std::string_view key) { return Localization::Term(std::string(key)); }

// A list of names for a summary: the first few, then how many more.
std::string Names(const std::vector<std::string>& names)
{
    std::string joined;
    const std::size_t shown = std::min(names.size(), ReadersTransfer::MAX_NAMED);
    for (std::size_t i = 0; i < shown; ++i) {
        // A reader without a name is shown as a pair of quotes, so that the list has no blank
        // place between two commas.
        joined += (joined.empty() ? "" : ", ") + (names[i].empty() ? std::string("\"\"") : names[i]);
    }
    if (shown < names.size()) {
        return Localization::Format(std::string(LocalizationTerms::READERS_NAMES_MORE), joined, names.size() - shown);
    }
    return joined;
}

// A day of clock differences between devices; a play dated later than that is no play.
constexpr std::int64_t LATEST_AHEAD = PlayHistory::LATEST_AHEAD;

// The profile's stars that a readers file can carry: entries that no file
// would take (a chapter or level below 1) go, stars are brought into range.
// How many entries were changed.
std::size_t Restorable(UserProgress& progress)
{
    // Each entry counts once, whether dropped or brought into range: chapter 0 is dropped, 120
    // stars become 100 and -1 becomes 0, which makes three.
    std::size_t mended = 0;
    UserProgress kept;
    for (auto& [mode, chapters] : progress) {
        for (auto& [chapter, levels] : chapters) {
            for (auto& [level, stars] : levels) {
                if (chapter < 1 || level < 1) {
                    ++mended;
                    continue;
                }
                const int inRange = std::clamp(stars, 0, ReadersFile::MAX_STARS);
                mended += inRange != stars ? 1 : 0;
                // The maps for a mode and chapter are made only here, so a chapter whose entries
                // were all dropped leaves nothing behind.
                kept[mode][chapter][level] = inRange;
            }
        }
    }
    progress = std::move(kept);
    return mended;
}

// Partial files of exports that were killed before they were renamed into
// place; a live one is younger than this.
constexpr auto STALE_PART_AGE = std::chrono::minutes(10);

void RemoveStaleParts(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    // `error` belongs to the walk and ends it; `kind` belongs to one entry and only causes that
    // entry to be passed over.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        const std::string name = entry->path().filename().string();
        // is_regular_file follows links, so links need the separate test. The ending is the one
        // WriteWhole gives to the partial file of a .json export.
        if (!name.ends_with(".json.part") || !entry->is_regular_file(kind) || entry->is_symlink(kind)) {
            continue;
        }
        auto written = entry->last_write_time(kind);
        // The age keeps the partial file of another export that is still running. An entry whose
        // time cannot be read is kept as well.
        if (!kind && now - written > STALE_PART_AGE) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
            Platform::Log::Info(fmt::format("Export of readers: a partial file left by an export that did not finish was removed: {0}", name));
        }
    }
}

// A text as a terminal may print it: control characters (C0 but the line
// break, DEL, C1) become '?', so no file name or name can steer the terminal.
std::string ForTerminal(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            // In UTF-8 the C1 characters are the pairs C2 80 to C2 9F, so both bytes are replaced
            // by one '?'. Other pairs that start with C2, such as C2 A9, pass through whole.
            safe += '?';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            safe += '?';
            ++i;
        } else {
            safe += text[i];
        }
    }
    return safe;
}

std::string_view RefusalTerm(ReadersFile::Refusal refusal)
{
    switch (refusal) {
    case ReadersFile::Refusal::Unreadable:
        return LocalizationTerms::READERS_IMPORT_UNREADABLE;
    case ReadersFile::Refusal::TooLarge:
        return LocalizationTerms::READERS_IMPORT_TOO_LARGE;
    case ReadersFile::Refusal::Damaged:
        return LocalizationTerms::READERS_IMPORT_DAMAGED;
    case ReadersFile::Refusal::UnknownVersion:
        return LocalizationTerms::READERS_IMPORT_UNKNOWN_VERSION;
    // Shares the return below the switch, which also gives a term for a value outside the enum.
    case ReadersFile::Refusal::WrongShape:
        break;
    }
    return LocalizationTerms::READERS_IMPORT_WRONG_SHAPE;
}

// Merges level by level, so that no level loses stars: 2 here and 3 in the file give 3, while 3
// here and 1 in the file stay 3. Levels known only to `progress` are added.
void KeepBetter(User& target, const UserProgress& progress)
{
    for (auto& [mode, chapters] : progress) {
        for (auto& [chapter, levels] : chapters) {
            for (auto& [level, stars] : levels) {
                LevelStars& have = target.Progress[mode][chapter];
                if (int* best = have.Find(level)) {
                    *best = std::max(*best, stars);
                } else {
                    have[level] = stars;
                }
            }
        }
    }
}

// Writes `text` beside `file` and moves it over `file`, so that a failure leaves the old file whole.
bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string& why)
{
    // A bare file name has no parent path; its folder is the current one.
    RemoveStaleParts(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    // The partial file lies in the same folder as the target, because a rename cannot cross from
    // one file system to another.
    std::filesystem::path part = file;
    part += ".part";
    {
        // The inner block closes the stream before the rename below. The flush is part of the
        // test, since a full disk may show only when buffered bytes are written out.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            why = "it could not be written";
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) {
        // The message is taken first, because the removal on the next line reuses `error`.
        why = error.message();
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}
}  // namespace

// Gives a reader without a lasting identity one that depends only on the file's export time and
// the reader's number and name. Importing the same file twice therefore finds the reader added the
// first time. These identities are saved with the readers, so a change to the text or the hashing
// would break that match for files imported earlier.
std::string ReadersTransfer::DerivedIdentity(std::int64_t exported, std::int32_t number, const std::string& name)
{
    // Two FNV-1a hashes from different starts: 128 bits, in the form of a random identity.
    const std::string held = fmt::format("story-stars-readers 1\n{0}\n{1}\n{2}", exported, number, name);
    std::string identity;
    // The second start is the first with its two halves swapped.
    for (std::uint64_t hash : {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull}) {
        for (unsigned char c : held) {
            hash = (hash ^ c) * 0x100000001b3ull;
        }
        // Padding with zeros keeps each half at 16 digits, so the identity always has 32.
        identity += fmt::format("{:016x}", hash);
    }
    return identity;
}

// Changes `users` in place but saves nothing: the caller stores the list and then the history rows
// collected in the outcome. A reader from the file is matched by identity, and joins an existing
// reader, becomes a new one or is left out when the list is full.
ReadersTransfer::MergeOutcome ReadersTransfer::Merge(Users& users, const std::vector<ExportedReader>& imported, std::int64_t exported)
{
    MergeOutcome outcome;
    // These point to the User objects, not to places in the vector, so they stay valid when
    // push_back makes `users` grow.
    std::vector<const User*> merged;
    for (const ExportedReader& reader : imported) {
        User profile = reader.Profile;
        profile.Name = UserProfiles::CleanName(profile.Name);
        profile.Picture.reset();
        const bool oldKind = !User::IsIdentity(profile.Identity);
        if (oldKind) {
            outcome.OldKind = true;
            // Uses the name as the file has it, not the cleaned one, so that a change in CleanName
            // does not alter the identity.
            profile.Identity = DerivedIdentity(exported, reader.Profile.Id, reader.Profile.Name);
        }
        auto same = std::find_if(users.begin(), users.end(), [&](auto& user) { return user->Identity == profile.Identity; });
        // A reader with a lasting identity skips this second search: if the identity is unknown,
        // it is a new reader, even when another has the same number and name.
        if (same == users.end() && oldKind) {
            // A file of the first version: the reader of the same number and name, as that version matched.
            same = std::find_if(users.begin(), users.end(), [&](auto& user) { return user->Id == profile.Id && user->Name == profile.Name; });
        }
        std::int32_t number = profile.Id;
        std::string identity = profile.Identity;
        if (same != users.end()) {
            KeepBetter(**same, profile.Progress);
            // After a match by number and name this differs from the derived identity, and the
            // rows below must go to the reader who is already here.
            identity = (*same)->Identity;
            // Two entries of the file can match the same reader. The stars and rows of both are
            // taken, but the reader is named once in the summary.
            if (std::find(merged.begin(), merged.end(), same->get()) == merged.end()) {
                merged.push_back(same->get());
                outcome.Merged.push_back((*same)->Name);
                if ((*same)->Name != profile.Name) {
                    outcome.Renamed.push_back({(*same)->Name, profile.Name});
                }
            }
        } else if (users.size() >= UserProfiles::MAX_READERS) {
            // Only new readers are turned away; those already here are still merged when the list
            // is full. The `continue` also skips the history, so no rows are filed for a reader
            // who is not in the list.
            outcome.LeftOut.push_back(profile.Name);
            continue;
        } else {
            // Numbers stay unique in the list: when the file's reader has number 3 and 3 is taken
            // here, the newcomer gets the next number. A free number from 1 up is kept.
            if (number < 1 || std::any_of(users.begin(), users.end(), [&](auto& user) { return user->Id == number; })) {
                number = UserProfiles::TakeNextNumber(users);
            } else {
                UserProfiles::NoteNumber(number);
            }
            profile.Id = number;
            // Must be read before the next line moves the profile away.
            outcome.Added.push_back(profile.Name);
            users.push_back(std::make_shared<User>(std::move(profile)));
        }
        for (PlayRecord row : reader.History) {
            // Replaces whatever the file's row held, which for version 1 is an empty Reader.
            row.Reader = identity;
            outcome.History.push_back(row);
        }
    }
    return outcome;
}

ReadersTransfer::Result ReadersTransfer::Export(const std::filesystem::path& file, std::uintmax_t maxBytes)
{
    auto users = UserProfiles::List();
    if (!users) {
        return {false, Term(LocalizationTerms::READERS_NOT_LOADED)};
    }
    PlayHistory history = PlayHistory::Open();
    ReadersFile::Contents contents;
    contents.Exported = Platform::WallClock::Current().Now();
    // A backup must always be restorable: what the import would refuse is
    // left out or mended here, and counted for the parents.
    std::size_t mended = 0;
    const std::int64_t latest = contents.Exported + LATEST_AHEAD;
    for (auto& user : *users) {
        // All the mending below is done on this copy; the reader in the game keeps picture, name
        // and stars as they are.
        ExportedReader reader{*user, {}};
        reader.Profile.Picture.reset();
        reader.Profile.Name = UserProfiles::CleanName(reader.Profile.Name);
        if (!UserProfiles::IsLasting(*user)) {
            // Made in this run and not saved: another run would give another; the file carries none.
            reader.Profile.Identity.clear();
        }
        mended += Restorable(reader.Profile.Progress);
        // Asks with the identity of the live reader, since the copy's may have just been cleared.
        for (const PlayRecord& row : history.Rows(user->Identity)) {
            if (ReadersFile::IsRestorable(row) && row.Time <= latest) {
                reader.History.push_back(row);
            } else {
                ++mended;
            }
        }
        contents.Readers.push_back(std::move(reader));
    }
    if (mended > 0) {
        Platform::Log::Warning(fmt::format("Export of readers: {0} damaged entries of the history or the stars were left out or mended", mended));
    }
    std::string text = ReadersFile::Write(contents);
    // The file must stay small enough to be read back: the oldest rows go first.
    for (std::size_t keep = PlayHistory::MAX_ROWS_PER_READER; text.size() > maxBytes && keep > 0;) {
        // The limit runs 10000, 5000, 2500 and so on down to 0, where the histories are empty, and
        // the text is written anew each time. It applies to each reader separately: one with 300
        // rows loses none until it reaches 156.
        keep /= 2;
        for (ExportedReader& reader : contents.Readers) {
            if (reader.History.size() > keep) {
                // Rows gives the newest first, so cutting the end removes the oldest.
                reader.History.resize(keep);
            }
        }
        text = ReadersFile::Write(contents);
        if (text.size() <= maxBytes) {
            Platform::Log::Warning(fmt::format("Export of readers: only the newest {0} levels of each reader's history fit into the file", keep));
        }
    }
    std::string why;
    if (!WriteWhole(file, text, why)) {
        Platform::Log::Warning(fmt::format("Export of readers to {0} failed: {1}", file.string(), why));
        return {false, Localization::Format(std::string(LocalizationTerms::READERS_EXPORT_FAILED), file.string())};
    }
    std::string message = Localization::Format(std::string(LocalizationTerms::READERS_EXPORT_DONE), contents.Readers.size(), file.string());
    if (mended > 0) {
        message += "\n" + Localization::Format(std::string(LocalizationTerms::READERS_EXPORT_LEFT_OUT), mended);
    }
    return {true, message};
}

ReadersTransfer::Result ReadersTransfer::Import(const std::filesystem::path& file)
{
    ReadersFile::ReadResult read = ReadersFile::ReadFile(file);
    if (!read.contents) {
        Platform::Log::Warning(fmt::format("Import of readers from {0} refused: {1}", file.string(), read.detail));
        return {false, Localization::Format(std::string(RefusalTerm(read.refusal)), file.filename().string())};
    }
    auto users = UserProfiles::List();
    auto database = InstanceLocator::Get<DatabaseService>();
    // Asked before Merge, which changes the list in memory: when saving is impossible the readers
    // stay as they were.
    if (!users || !database || !database->CanSave()) {
        return {false, Term(LocalizationTerms::READERS_IMPORT_NOT_SAVED)};
    }
    // A play dated beyond tomorrow would count as "this week" for ever.
    const std::int64_t latest = Platform::WallClock::Current().Now() + LATEST_AHEAD;
    std::size_t future = 0;
    for (ExportedReader& reader : read.contents->Readers) {
        const std::size_t before = reader.History.size();
        // Done before Merge, so these rows reach neither the outcome nor the history. A row
        // exactly 24 hours ahead stays, one second more and it goes.
        std::erase_if(reader.History, [&](const PlayRecord& row) { return row.Time > latest; });
        future += before - reader.History.size();
    }
    MergeOutcome outcome = Merge(*users, read.contents->Readers, read.contents->Exported);
    // Without a new or merged reader the list is unchanged, so nothing is saved and there are no
    // rows to add.
    if (!outcome.Added.empty() || !outcome.Merged.empty()) {
        UserProfiles::Save();
        // Returns before the history is written, so that no rows are stored for readers whose
        // profiles did not reach the disk.
        if (database->TakeSaveFailureNotice()) {
            // The list keeps the readers in this run; the next save that succeeds writes them.
            return {false, Term(LocalizationTerms::SAVED_PROGRESS_NOT_SAVED)};
        }
        // PlayHistory::Merge leaves out rows it already holds, so importing a file again does not
        // double the plays. A failure here is only logged, and the import still counts as done.
        if (!PlayHistory::Open().Merge(outcome.History)) {
            Platform::Log::Warning(fmt::format("Import of readers from {0}: the stars were saved, the history was not", file.string()));
        }
    }
    std::vector<std::string> lines;
    if (!outcome.Added.empty()) {
        lines.push_back(Localization::Format(std::string(LocalizationTerms::READERS_IMPORT_ADDED), Names(outcome.Added)));
    }
    if (!outcome.Merged.empty()) {
        lines.push_back(Localization::Format(std::string(LocalizationTerms::READERS_IMPORT_MERGED), Names(outcome.Merged)));
    }
    // One line for each reader known by another name here, limited in number so that the message
    // stays short.
    for (std::size_t i = 0; i < outcome.Renamed.size() && i < MAX_NAMED; ++i) {
        lines.push_back(Localization::Format(std::string(LocalizationTerms::READERS_IMPORT_OTHER_NAME), outcome.Renamed[i].Here,
                                             outcome.Renamed[i].InFile));
    }
    if (!outcome.LeftOut.empty()) {
        lines.push_back(Localization::Format(std::string(LocalizationTerms::READERS_IMPORT_LEFT_OUT), UserProfiles::MAX_READERS,
                                             Names(outcome.LeftOut)));
    }
    if (future > 0) {
        lines.push_back(Localization::Format(std::string(LocalizationTerms::READERS_IMPORT_FUTURE), future));
    }
    // Every reader in a file ends up added, merged or left out, so no lines at all means that the
    // file held no readers.
    if (lines.empty()) {
        lines.push_back(Term(LocalizationTerms::READERS_IMPORT_EMPTY));
    } else if (outcome.OldKind) {
        lines.push_back(Term(LocalizationTerms::READERS_IMPORT_OLD_KIND));
    }
    std::string message;
    for (const std::string& line : lines) {
        message += (message.empty() ? "" : "\n") + line;
    }
    return {true, message};
}

std::filesystem::path ReadersTransfer::Folder()
{
    std::filesystem::path documents = Platform::DocumentsFolder::Find();
    if (documents.empty() && Platform::Application::HandsOverFiles()) {
        // Files only pass through here on their way to or from the player.
        std::error_code error;
        documents = std::filesystem::temp_directory_path(error);
    }
    // An empty path tells the caller that there is no place for files. Joining the name to an
    // empty path would instead give a folder relative to the current one.
    return documents.empty() ? std::filesystem::path() : documents / FOLDER_NAME;
}

std::filesystem::path ReadersTransfer::NewExportFile()
{
    std::time_t now = static_cast<std::time_t>(Platform::WallClock::Current().Now());
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    // Ten characters and the closing null fit into `date`. Year, month, day in this order make the
    // names sort by day.
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::filesystem::path folder = Folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path file = folder / fmt::format("{0} readers {1}.json", FOLDER_NAME, date);
    // The first export of a day has no number, the second gets (2), the third (3). If exists()
    // fails it gives false, which ends the search.
    for (int copy = 2; std::filesystem::exists(file, error); ++copy) {
        file = folder / fmt::format("{0} readers {1} ({2}).json", FOLDER_NAME, date, copy);
    }
    return file;
}

std::vector<std::filesystem::path> ReadersTransfer::FilesToImport()
{
    struct Found {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
    };
    std::vector<Found> found;
    std::error_code error;
    // When the folder does not exist `error` is set at once, the loop does not run and the list is
    // empty.
    for (std::filesystem::directory_iterator entry(Folder(), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        // Partial files end in .part, so an unfinished export is not offered.
        if (entry->path().extension() == ".json" && entry->is_regular_file(kind)) {
            found.push_back({entry->path(), entry->last_write_time(kind)});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Newest first. Files with the same time are ordered by name, backwards, so the order does
        // not depend on how the folder lists them.
        return a.written != b.written ? a.written > b.written : a.file.filename() > b.file.filename();
    });
    std::vector<std::filesystem::path> files;
    // The cut comes after sorting, so the files left out are the oldest.
    for (std::size_t i = 0; i < found.size() && i < MAX_LISTED_FILES; ++i) {
        files.push_back(found[i].file);
    }
    return files;
}

int ReadersTransfer::RunCommand(bool import, const std::filesystem::path& file, std::ostream& out, std::ostream& err)
{
    Platform::Engine engine;
    // The database service is created from this small template, so that it can be found through
    // InstanceLocator below and by Import.
    Platform::Instantiate(*Platform::ObjectTemplate::FromText(R"({ "name": "Services", "components": [ { "type": "DatabaseService" } ] })",
                                                              "the readers command"),
                          nullptr, false);
    auto database = InstanceLocator::Get<DatabaseService>();
    Result result;
    if (!database || !database->IsLoaded()) {
        result.Message = Term(LocalizationTerms::READERS_NOT_LOADED);
    } else {
        // LoadOrCreate is called only when saved readers exist, so that a mere export creates
        // none.
        if (database->ContainsKey(Constants::DATABASE_USERS_KEY)) {
            UserProfiles::LoadOrCreate();
        } else {
            // A data folder where the game never ran has no readers yet; none is made up.
            InstanceLocator::Bind<Users>(std::make_shared<Users>(), true);
        }
        result = import ? Import(file) : Export(file);
    }
    (result.Done ? out : err) << ForTerminal(result.Message) << "\n";
    // Lets go of the bound services while `engine`, which is destroyed on return, still exists.
    InstanceLocator::UnbindAll();
    // The exit code for the shell: 0 when done, 1 when refused or failed.
    return result.Done ? 0 : 1;
}
