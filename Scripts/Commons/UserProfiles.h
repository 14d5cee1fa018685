// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/User.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The users list: every reader profile, in order, shared through the registry.
using Users = std::vector<std::shared_ptr<User>>;

// What the screens do to reader profiles, written once. Every change saves
// the whole list at once, so no star is lost when the app is closed.
// Nothing is saved before the database has read the saved profiles: a list
// made without them would be written over them.
class UserProfiles {
public:
    UserProfiles() = delete;

    // Where a "USERS" text that could not be read completely is kept, so a
    // grown-up can recover it; the readable profiles are used. A further,
    // different text goes under the same key with "_2", "_3"... appended.
    static inline const std::string DATABASE_USERS_UNREADABLE_KEY = "USERS_UNREADABLE";
    // The highest reader number ever given on this device, so that a new
    // reader never takes the number of one that was removed.
    static inline const std::string DATABASE_USERS_HIGHEST_NUMBER_KEY = "USERS_HIGHEST_NUMBER";
    // The name field takes as many characters; a longer saved name is cut.
    static constexpr std::size_t MAX_NAME_LENGTH = 24;
    // More readers than fit on the menu and the options list are not made.
    static constexpr std::size_t MAX_READERS = 50;

    // The bound list, or null before the menu has loaded it.
    static std::shared_ptr<Users> List();
    // Reads the saved profiles (or makes the first one, saved at once) and
    // binds the list. Before the database is loaded it reads, makes and
    // saves nothing and returns the bound list (null at start-up).
    static std::shared_ptr<Users> LoadOrCreate();
    // Writes the bound list under "USERS" and flushes the database.
    static void Save();

    // Null when no profile may be added: the saved data is not loaded, or
    // MAX_READERS are there already.
    static std::shared_ptr<User> Create();
    static bool CanCreate();
    // The name is cleaned (CleanName).
    static void Rename(User& user, const std::string& name);
    static void ChangeAvatar(User& user, int avatarIndex);
    // The profile's own photo: its path, and the picture for this run.
    static void ChangePhoto(User& user, const std::string& imagePath);
    static void Remove(const std::shared_ptr<User>& user);
    // Binds the chosen profile as the current one.
    static void Choose(const std::shared_ptr<User>& user);

    // Records `stars` on a level; saves and refreshes `chapter` (when given)
    // when the level was never finished or they beat the best so far. True when so.
    static bool RecordLevelResult(User& user, GameMode mode, int chapterNumber, int levelNumber, int stars, Chapter* chapter);
    // The stars of one chapter, empty when the profile has none; never adds to the profile.
    static ChapterProgress ProgressOf(const User& user, GameMode mode, int chapterNumber);

    static std::string ToText(const Users& users);
    // Reads a saved list; what cannot be read, or was mended (bytes that are
    // not UTF-8 replaced, names cut, profiles past MAX_READERS left out), is
    // described in `faults`.
    static Users FromText(const std::string& text, std::vector<std::string>& faults, bool& isList);
    // The avatar a new profile gets: the first one no profile of `users`
    // has, or once all are taken, the first of the least used.
    static int NextAvatar(const Users& users);
    // The number a new reader takes: one more than the highest ever given
    // on this device (saved), or than any of `users` carries. Noted as given.
    static std::int32_t TakeNextNumber(const Users& users);
    // Notes `number` as given on this device (for an imported reader).
    static void NoteNumber(std::int32_t number);
    // A new lasting identity: 128 bits from the system's random source.
    static std::string NewIdentity();
    // Gives an identity to every profile of `users` without one (saved by an
    // older version) or with one another profile before it has. How many got one.
    static std::size_t GiveIdentities(Users& users);
    // Whether the profile's identity is saved on this device, so that it is
    // the same the next time. One given to an older profile while the store
    // could not be written is not: a readers file leaves it out.
    static bool IsLasting(const User& user);
    // `name` cut to MAX_NAME_LENGTH characters (never inside a character).
    static std::string CutName(const std::string& name);
    // `name` without control characters (C0, DEL, C1) and format characters
    // (bidirectional overrides and isolates, zero-width marks, soft hyphen,
    // tags...), and without bytes that are not UTF-8: a card cannot show
    // them, and a terminal would obey them.
    static std::string StripInvisible(const std::string& name);
    // The name the screens show. A name the family typed is shown as it is;
    // one that is still the default name of one of the game's languages (a
    // reader made in Spanish is "Lector", in English "Reader") is shown as the
    // default name of the current language. The saved name is never changed.
    static std::string ShownName(const User& user);
    // What every way in (typing, an import, the saved data) keeps of a name:
    // StripInvisible, then CutName.
    static std::string CleanName(const std::string& name);

private:
    static std::shared_ptr<User> MakeDefault(int id);
    // Files the history of older versions (by number) under the identities
    // of `users`, once they are saved (PlayHistory::FileByIdentity).
    static void FileHistoryByIdentity(const Users& users);
    // Keeps `text` under its own numbered key; the key it went to.
    static std::string KeepUnreadable(const std::string& text);
};
