#include "Scripts/Commons/UserProfiles.h"

#include "Platform/Core/Log.h"
#include "Platform/Localization/Localization.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include <algorithm>
#include <fmt/format.h>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {
Platform::Ref<DatabaseService> databaseService() { return InstanceLocator::Get<DatabaseService>(); }
}  // namespace

std::shared_ptr<Users> UserProfiles::List() { return InstanceLocator::Get<Users>(); }

std::shared_ptr<User> UserProfiles::MakeDefault(int id)
{
    auto user = std::make_shared<User>();
    user->Id = id;
    user->Name = Platform::Localization::Term(std::string(LocalizationTerms::USER_DEFAULT_NAME));
    user->ImagePath = "";
    user->AvatarIndex = 0;
    return user;
}

std::string UserProfiles::ToText(const Users& users)
{
    Platform::Json list = Platform::Json::array();
    for (auto& user : users) {
        list.push_back(user->ToJson());
    }
    return Platform::JsonCompactText(list);
}

Users UserProfiles::FromText(const std::string& text, std::vector<std::string>& faults, bool& isList)
{
    Users users;
    auto parsed = Platform::JsonParse(text);
    isList = parsed && parsed->is_array();
    if (!isList) {
        faults.push_back("the saved profiles are not a JSON list");
        return users;
    }
    for (const auto& item : *parsed) {
        if (!item.is_object()) {
            faults.push_back("a profile is not an object: " + Platform::JsonCompactText(item));
            continue;
        }
        users.push_back(std::make_shared<User>(User::FromJson(item, faults)));
    }
    return users;
}

std::shared_ptr<Users> UserProfiles::LoadOrCreate()
{
    auto database = databaseService();
    if (database && database->ContainsKey(Constants::DATABASE_USERS_KEY)) {
        std::string text = database->Get<std::string>(Constants::DATABASE_USERS_KEY);
        std::vector<std::string> faults;
        bool isList = false;
        auto users = std::make_shared<Users>(FromText(text, faults, isList));
        if (faults.empty()) {
            InstanceLocator::Bind<Users>(users, true);
            return users;
        }
        // Keep what could not be read before anything is saved over it.
        database->Set(DATABASE_USERS_UNREADABLE_KEY, text, true, true, true);
        Platform::Log::Error(fmt::format("Some saved reader profiles could not be read ({0}); the saved text was kept under {1}",
                                         faults.front(), DATABASE_USERS_UNREADABLE_KEY));
        if (!users->empty()) {
            InstanceLocator::Bind<Users>(users, true);
            return users;
        }
    }
    auto users = std::make_shared<Users>(Users{MakeDefault(1)});
    InstanceLocator::Bind<Users>(users, true);
    Save();
    return users;
}

void UserProfiles::Save()
{
    auto users = List();
    auto database = databaseService();
    if (!users || !database) {
        return;
    }
    database->Set(Constants::DATABASE_USERS_KEY, ToText(*users), true, true, true);
}

std::shared_ptr<User> UserProfiles::Create()
{
    auto users = List();
    if (!users) {
        users = std::make_shared<Users>();
        InstanceLocator::Bind<Users>(users, true);
    }
    auto user = MakeDefault(static_cast<int>(users->size()) + 1);
    users->push_back(user);
    Save();
    return user;
}

void UserProfiles::Rename(User& user, const std::string& name)
{
    user.Name = name;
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
        auto found = std::find(users->begin(), users->end(), user);
        if (found != users->end()) {
            users->erase(found);
        }
    }
    Save();
}

void UserProfiles::Choose(const std::shared_ptr<User>& user) { InstanceLocator::Bind<User>(user, true); }

bool UserProfiles::RecordLevelResult(User& user, GameMode mode, int chapterNumber, int levelNumber, int stars, Chapter* chapter)
{
    LevelStars& levels = user.Progress[mode][chapterNumber];
    int& best = levels[levelNumber];
    if (stars <= best) {
        return false;
    }
    best = stars;
    Save();
    if (chapter) {
        chapter->RefreshProgress(ProgressOf(user, mode, chapterNumber));
    }
    return true;
}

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
