#pragma once

#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/User.h"

#include <memory>
#include <string>
#include <vector>

// The users list: every reader profile, in order, shared through the registry.
using Users = std::vector<std::shared_ptr<User>>;

// What the screens do to reader profiles, written once. Every change saves
// the whole list at once, so no star is lost when the app is closed.
class UserProfiles {
public:
    UserProfiles() = delete;

    // Where a "USERS" text that could not be read completely is kept, so a
    // grown-up can recover it; the readable profiles are used.
    static inline const std::string DATABASE_USERS_UNREADABLE_KEY = "USERS_UNREADABLE";

    // The bound list, or null before the menu has loaded it.
    static std::shared_ptr<Users> List();
    // Reads the saved profiles (or makes the first one, saved at once) and binds the list.
    static std::shared_ptr<Users> LoadOrCreate();
    // Writes the bound list under "USERS" and flushes the database.
    static void Save();

    static std::shared_ptr<User> Create();
    static void Rename(User& user, const std::string& name);
    static void ChangeAvatar(User& user, int avatarIndex);
    // The profile's own photo: its path, and the picture for this run.
    static void ChangePhoto(User& user, const std::string& imagePath);
    static void Remove(const std::shared_ptr<User>& user);
    // Binds the chosen profile as the current one.
    static void Choose(const std::shared_ptr<User>& user);

    // Records `stars` on a level; saves and refreshes `chapter` (when given)
    // only when they beat the best so far. True when they did.
    static bool RecordLevelResult(User& user, GameMode mode, int chapterNumber, int levelNumber, int stars, Chapter* chapter);
    // The stars of one chapter, empty when the profile has none; never adds to the profile.
    static ChapterProgress ProgressOf(const User& user, GameMode mode, int chapterNumber);

    static std::string ToText(const Users& users);
    // Reads a saved list; what cannot be read is described in `faults`.
    static Users FromText(const std::string& text, std::vector<std::string>& faults, bool& isList);

private:
    static std::shared_ptr<User> MakeDefault(int id);
};
