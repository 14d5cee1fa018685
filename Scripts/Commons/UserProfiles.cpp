// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/UserProfiles.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Fault.h"
#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Model/LevelAttempt.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/Shared/Persistence/Utf8Repair.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>
#include <random>
#include <unordered_map>
#include <unordered_set>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {
// Keeps the list of readers: loads it from the database, mends what it can, changes it and saves
// it. The bound Users list is the shared state; LoadOrCreate binds it, and the changing methods
// alter it or one reader and then call Save, which writes the list as JSON under one key. Names
// pass through StripInvisible and CutName both when loaded and when renamed. Readers get their
// identities before the play history is filed by them, and that filing waits until the identities
// are on the device.
Platform::Ref<DatabaseService> databaseService() { return InstanceLocator::Get<DatabaseService>(); }

// Each reader's saved text, with a copy of the profile it was made from, so
// that a save turns into text only the readers that changed. An entry is
// used only while its copy equals the profile, so a stale one is never written.
struct SavedReader {
    User madeFrom;
    std::string text;
};
// Keyed by the profile's address. Should a new profile land on the address of a deleted one, the
// comparison with madeFrom in Save keeps an outdated text from being used.
std::unordered_map<const User*, SavedReader>& SavedReaders()
{
    static std::unordered_map<const User*, SavedReader> readers;
    return readers;
}

// Identities given in this run to profiles of an older version that could not be saved.
std::unordered_set<std::string>& UnsavedIdentities()
{
    static std::unordered_set<std::string> identities;
    return identities;
}
}  // namespace

std::shared_ptr<Users> UserProfiles::List() { return InstanceLocator::Get<Users>(); }

std::string UserProfiles::NewIdentity()
{
    // The system's random source, never the game's seeded generator: two
    // devices started with the same seed must not make the same child.
    std::random_device source;
    // Four draws of 32 bits make 32 hex digits; the zero padding keeps the length fixed, so a draw
    // of 0xab gives 000000ab.
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += fmt::format("{:08x}", static_cast<std::uint32_t>(source()));
    }
    return text;
}

std::size_t UserProfiles::GiveIdentities(Users& users)
{
    std::size_t given = 0;
    std::unordered_set<std::string> seen;
    for (auto& user : users) {
        // The insert runs only for a well-formed identity and reports false for one already seen,
        // so the first holder of a repeated identity keeps it. Of three readers where the first
        // two share an identity and the third has a malformed one, two are given new ones.
        if (!User::IsIdentity(user->Identity) || !seen.insert(user->Identity).second) {
            user->Identity = NewIdentity();
            seen.insert(user->Identity);
            ++given;
        }
    }
    return given;
}

// Looks at both the kept highest number and the list, so the number of a removed reader is not
// handed out again while higher ones are left. A kept 7 with readers 1 and 3 gives 8.
std::int32_t UserProfiles::TakeNextNumber(const Users& users)
{
    // Merging readers files works on lists alone, with no database to keep the highest number.
    auto database = databaseService();
    std::int32_t highest = database ? database->Get<int>(DATABASE_USERS_HIGHEST_NUMBER_KEY, 0) : 0;
    for (const auto& user : users) {
        highest = std::max(highest, user->Id);
    }
    std::int32_t number = highest;
    if (highest < INT32_MAX) {
        number = highest + 1;
    } else {
        // Every number was given once: the smallest that no reader has now.
        for (number = 1; std::any_of(users.begin(), users.end(), [&](auto& user) { return user->Id == number; }); ++number) {
        }
    }
    NoteNumber(number);
    return number;
}

void UserProfiles::NoteNumber(std::int32_t number)
{
    auto database = databaseService();
    if (database && database->IsLoaded() && number > database->Get<int>(DATABASE_USERS_HIGHEST_NUMBER_KEY, 0)) {
        // Written with the next save of the list, which flushes.
        database->Set<int>(DATABASE_USERS_HIGHEST_NUMBER_KEY, number, true, true, false);
    }
}

// The name is stored in the language of the moment; ShownName translates it later as long as it is
// still a default name.
std::shared_ptr<User> UserProfiles::MakeDefault(int id)
{
    auto user = std::make_shared<User>();
    user->Id = id;
    user->Identity = NewIdentity();
    user->Name = Platform::Localization::Term(std::string(LocalizationTerms::USER_DEFAULT_NAME));
    user->ImagePath = "";
    user->AvatarIndex = 0;
    return user;
}

// Compares with the default name of every language, because the stored one was written in the
// language set when the reader was made. A typed name that equals one of them is translated too.
std::string UserProfiles::ShownName(const User& user)
{
    const std::string key(LocalizationTerms::USER_DEFAULT_NAME);
    const auto defaults = Platform::Localization::TermInEveryLanguage(key);
    if (std::find(defaults.begin(), defaults.end(), user.Name) != defaults.end()) {
        return Platform::Localization::Term(key);
    }
    return user.Name;
}

// Counts how many readers have each avatar and gives the lowest index among the least used: uses
// of 2, 1 and 1 give index 1. Null readers and indexes out of range are not counted.
int UserProfiles::NextAvatar(const Users& users)
{
    std::vector<int> uses(static_cast<std::size_t>(Constants::AVATARS_COUNT), 0);
    for (const auto& user : users) {
        if (user && user->AvatarIndex >= 0 && user->AvatarIndex < Constants::AVATARS_COUNT) {
            ++uses[static_cast<std::size_t>(user->AvatarIndex)];
        }
    }
    return static_cast<int>(std::min_element(uses.begin(), uses.end()) - uses.begin());
}

std::string UserProfiles::ToText(const Users& users)
{
    Platform::Json list = Platform::Json::array();
    for (auto& user : users) {
        list.push_back(user->ToJson());
    }
    return Platform::JsonCompactText(list);
}

// Cuts at the start of the first character past the limit, so no character is split. With a limit
// of 2, "aéb" (4 bytes) passes a and é and is cut before b, keeping 3 bytes.
std::string UserProfiles::CutName(const std::string& name)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(name[at]) & 0xC0) != 0x80 && characters++ == MAX_NAME_LENGTH) {
            return name.substr(0, at);
        }
    }
    return name;
}

namespace {
// Unicode's control (Cc) and format (Cf) characters.
bool IsInvisible(char32_t c)
{
    struct Range {
        char32_t first, last;
    };
    static constexpr Range ranges[] = {
        {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
        {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E},
        {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Walks the text one UTF-8 character at a time, copies the visible ones unchanged and drops the
// rest, broken bytes included. It only ever removes bytes, which is why FromText can spot a change
// by size alone.
std::string UserProfiles::StripInvisible(const std::string& name)
{
    std::string kept;
    kept.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        // The high bits of the lead byte give the character's length; 0 stands for a byte that
        // cannot start one, such as a continuation byte.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || at + length > name.size()) {
            ++at;  // not the start of a UTF-8 character
            continue;
        }
        // The mask drops the length bits of the lead byte, and each continuation byte adds six
        // bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(name[at + i]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by length: the least value that needs that many bytes. It refuses overlong forms
        // such as C0 80, which spends two bytes on the value 0.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // Steps over one byte, not `length`, so a good character after a broken lead byte is
            // kept: C3 41 loses C3 but keeps the A.
            ++at;
            continue;
        }
        if (!IsInvisible(c)) {
            kept.append(name, at, length);
        }
        at += length;
    }
    return kept;
}

// Stripping comes first, so characters nobody sees do not use up the length limit.
std::string UserProfiles::CleanName(const std::string& name) { return CutName(StripInvisible(name)); }

// Each mended or skipped part adds a line to `faults`; LoadOrCreate takes a non-empty `faults` as
// the sign to put the saved text aside. `isList` tells an unusable text from a list that is merely
// empty.
Users UserProfiles::FromText(const std::string& saved, std::vector<std::string>& faults, bool& isList)
{
    Users users;
    std::string text = saved;
    if (Shared::Persistence::Utf8Repair::Repair(text)) {
        faults.push_back("bytes that are not UTF-8 were replaced");
    }
    auto parsed = Platform::JsonParse(text);
    isList = parsed && parsed->is_array();
    if (!isList) {
        faults.push_back("the saved profiles are not a JSON list");
        return users;
    }
    for (const auto& item : *parsed) {
        if (users.size() == MAX_READERS) {
            faults.push_back(fmt::format("only the first {0} of {1} profiles are used", MAX_READERS, parsed->size()));
            break;
        }
        if (!item.is_object()) {
            faults.push_back("a profile is not an object");
            continue;
        }
        auto user = std::make_shared<User>(User::FromJson(item, faults));
        std::string visible = StripInvisible(user->Name);
        if (visible.size() != user->Name.size()) {
            faults.push_back(fmt::format("control or format characters were taken out of a name of {0} bytes", user->Name.size()));
            user->Name = std::move(visible);
        }
        std::string cut = CutName(user->Name);
        if (cut.size() != user->Name.size()) {
            faults.push_back(fmt::format("a name of {0} bytes was cut to {1} characters", user->Name.size(), MAX_NAME_LENGTH));
            user->Name = std::move(cut);
        }
        users.push_back(std::move(user));
    }
    return users;
}

// Tries the key itself, then the same with _2, _3 and so on until one is free, so an earlier kept
// text is not overwritten. The database must be there; LoadOrCreate has checked that.
std::string UserProfiles::KeepUnreadable(const std::string& text)
{
    auto database = databaseService();
    std::string key = DATABASE_USERS_UNREADABLE_KEY;
    for (int copy = 2; database->ContainsKey(key); ++copy) {
        if (database->Get<std::string>(key) == text) {
            return key;  // this very text is kept already
        }
        key = fmt::format("{}_{}", DATABASE_USERS_UNREADABLE_KEY, copy);
    }
    database->Set(key, text, true, true, true);
    return key;
}

std::shared_ptr<Users> UserProfiles::LoadOrCreate()
{
    auto database = databaseService();
    STORY_FAIL_NULL_V(database, List());
    if (!database->IsLoaded()) {
        return List();
    }
    if (database->ContainsKey(Constants::DATABASE_USERS_KEY)) {
        std::string text = database->Get<std::string>(Constants::DATABASE_USERS_KEY);
        std::vector<std::string> faults;
        bool isList = false;
        auto users = std::make_shared<Users>(FromText(text, faults, isList));
        // A profile saved by an older version is given its identity once, and saved with it.
        std::vector<std::string> had;
        for (auto& user : *users) {
            had.push_back(user->Identity);
        }
        const bool given = GiveIdentities(*users) > 0;
        // Identities that cannot be saved are gone at the next start; noting them here lets
        // IsLasting say so and holds back FileHistoryByIdentity.
        if (given && !database->CanSave()) {
            for (std::size_t i = 0; i < users->size(); ++i) {
                if ((*users)[i]->Identity != had[i]) {
                    UnsavedIdentities().insert((*users)[i]->Identity);
                }
            }
        }
        if (faults.empty()) {
            // Bound before Save, which takes the list from the locator. A saved list without
            // entries has no faults and stays empty: no default reader is made for it.
            InstanceLocator::Bind<Users>(users, true);
            if (given) {
                Save();
            }
            FileHistoryByIdentity(*users);
            return users;
        }
        // Keep what could not be read before anything is saved over it.
        std::string kept = KeepUnreadable(text);
        Platform::Log::Error(fmt::format("Some saved reader profiles could not be read as they were ({0}); the saved text was kept under {1}",
                                         faults.front(), kept));
        if (!users->empty()) {
            InstanceLocator::Bind<Users>(users, true);
            if (given) {
                Save();
            }
            FileHistoryByIdentity(*users);
            return users;
        }
    }
    NoteNumber(1);
    auto users = std::make_shared<Users>(Users{MakeDefault(1)});
    InstanceLocator::Bind<Users>(users, true);
    Save();
    // The first reader's stars are worth keeping: a browser is asked not to
    // clear them when the device runs low on space.
    Platform::Application::AskToKeepData();
    return users;
}

void UserProfiles::Save()
{
    auto users = List();
    auto database = databaseService();
    STORY_FAIL_NULL(database);
    if (!users) {
        return;
    }
    // The same text as ToText, made from each reader's kept text.
    auto& saved = SavedReaders();
    // Collects the entries of the readers now in the list; when it replaces `saved` at the end,
    // the texts of removed readers go with the old map.
    std::unordered_map<const User*, SavedReader> kept;
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * users->size() + 1);
    pieces.emplace_back("[");
    for (const auto& user : *users) {
        auto entry = kept.find(user.get());
        if (entry == kept.end()) {
            auto found = saved.find(user.get());
            if (found != saved.end() && found->second.madeFrom == *user) {
                // Moves the map node over, so an unchanged reader's text is neither copied nor
                // made again.
                entry = kept.insert(saved.extract(found)).position;
            } else {
                entry = kept.emplace(user.get(), SavedReader{*user, Platform::JsonCompactText(user->ToJson())}).first;
            }
        }
        if (pieces.size() > 1) {
            pieces.emplace_back(",");
        }
        // A view, not a copy: it stays valid while further entries are added because unordered_map
        // does not move its elements on a rehash, and `kept` holds the text until SetPieces is
        // done.
        pieces.emplace_back(entry->second.text);
    }
    pieces.emplace_back("]");
    database->SetPieces(Constants::DATABASE_USERS_KEY, pieces, true);
    saved = std::move(kept);
}

// Must follow the Save that writes the identities. A single reader whose identity is not lasting
// holds back the filing for the whole list.
void UserProfiles::FileHistoryByIdentity(const Users& users)
{
    // Only once the identities are on the device: rows filed under ones
    // that were never saved would belong to nobody at the next start.
    auto database = databaseService();
    if (!database->CanSave() || database->LastSaveFailed() ||
        std::any_of(users.begin(), users.end(), [](auto& user) { return !IsLasting(*user); })) {
        return;
    }
    std::vector<std::pair<std::int32_t, std::string>> readers;
    for (const auto& user : users) {
        readers.emplace_back(user->Id, user->Identity);
    }
    PlayHistory::Open().FileByIdentity(readers);
}

bool UserProfiles::IsLasting(const User& user) { return !UnsavedIdentities().contains(user.Identity); }

bool UserProfiles::CanCreate()
{
    auto database = databaseService();
    STORY_FAIL_NULL_V(database, false);
    auto users = List();
    return database->IsLoaded() && users && users->size() < MAX_READERS;
}

std::shared_ptr<User> UserProfiles::Create()
{
    auto users = List();
    if (!CanCreate()) {
        Platform::Log::Warning(users && users->size() >= MAX_READERS
                                   ? fmt::format("No reader was added: there are {0} already, as many as the game keeps", users->size())
                                   : std::string("No reader was added: the saved readers are not loaded"));
        return nullptr;
    }
    auto user = MakeDefault(TakeNextNumber(*users));
    // Picked before the new reader joins the list; otherwise its own starting avatar 0 would count
    // as a use.
    user->AvatarIndex = NextAvatar(*users);
    users->push_back(user);
    Save();
    return user;
}

void UserProfiles::Rename(User& user, const std::string& name)
{
    user.Name = CleanName(name);
    Save();
}

void UserProfiles::ChangeAvatar(User& user, int avatarIndex)
{
    user.AvatarIndex = avatarIndex;
    Save();
}

void UserProfiles::ChangePhoto(User& user, const std::string& imagePath)
{
    user.ImagePath = imagePath;
    user.Picture = imagePath;
    Save();
}

void UserProfiles::Remove(const std::shared_ptr<User>& user)
{
    if (auto users = List()) {
        // Compares pointers, not contents, so a copy of a reader finds nothing and removes
        // nothing.
        auto found = std::find(users->begin(), users->end(), user);
        if (found != users->end()) {
            const std::string identity = user->Identity;  // `user` may be the very entry erased
            users->erase(found);
            // Its history goes with it; no other child has its identity.
            if (std::none_of(users->begin(), users->end(), [&](auto& other) { return other->Identity == identity; })) {
                PlayHistory::Open().Forget(identity);
            }
        }
    }
    Save();
}

void UserProfiles::Choose(const std::shared_ptr<User>& user) { InstanceLocator::Bind<User>(user, true); }

bool UserProfiles::RecordLevelResult(User& user, GameMode mode, int chapterNumber, int levelNumber, int stars, Chapter* chapter)
{
    LevelStars& levels = user.Progress[mode][chapterNumber];
    // A first finish is saved whatever its stars: the level stays finished after a restart.
    const int* best = levels.Find(levelNumber);
    // A missing earlier result is passed as nullopt, which keeps a level never finished apart from
    // one finished with 0 stars.
    if (!LevelAttempt::Improves(best ? std::optional<int>(*best) : std::nullopt, stars)) {
        return false;
    }
    levels[levelNumber] = stars;
    // A save that fails keeps the result in memory; the next save writes it.
    Save();
    if (chapter) {
        chapter->RefreshProgress(ProgressOf(user, mode, chapterNumber));
    }
    return true;
}

// Uses Find, so asking about a mode or chapter never played adds no entry to the profile and gives
// an empty result.
ChapterProgress UserProfiles::ProgressOf(const User& user, GameMode mode, int chapterNumber)
{
    ChapterProgress result;
    if (const ModeProgress* chapters = user.Progress.Find(mode)) {
        if (const LevelStars* levels = chapters->Find(chapterNumber)) {
            for (auto& [level, stars] : *levels) {
                result[level] = stars;
            }
        }
    }
    return result;
}
