// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/NameId.h"
#include "Platform/Localization/InterfaceLanguage.h"
#include "Scripts/Model/ChaptersFileKeys.h"
#include "Scripts/Model/GameMode.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The one table of names the parts of the game share.
class Constants {
public:
    Constants() = delete;

    static inline const std::string DATABASE_USERS_KEY = "USERS";

    // Template ids of the repeated cards (pool records, or resources of that name).
    static inline const std::string POOLED_OBJECT_AVATAR_CARD_COMPONENT = "AvatarCardComponent";
    static inline const std::string POOLED_OBJECT_USER_CARD_1_COMPONENT = "UserCard1Component";
    static inline const std::string POOLED_OBJECT_USER_CARD_2_COMPONENT = "UserCard2Component";
    static inline const std::string POOLED_OBJECT_USER_CARD_3_COMPONENT = "UserCard3Component";
    static inline const std::string POOLED_OBJECT_USER_CARD_4_COMPONENT = "UserCard4Component";
    static inline const std::string POOLED_OBJECT_USER_LIST_ELEMENT_COMPONENT = "UserListElementComponent";
    static inline const std::string POOLED_OBJECT_LEVEL_GRID_COMPONENT = "LevelGridComponent";
    static inline const std::string POOLED_OBJECT_LEVEL_SELECT_TAB_1_COMPONENT = "LevelSelectTab1Component";
    static inline const std::string POOLED_OBJECT_LEVEL_SELECT_TAB_2_COMPONENT = "LevelSelectTab2Component";
    static inline const std::string POOLED_OBJECT_LEVEL_SELECT_TAB_3_COMPONENT = "LevelSelectTab3Component";
    static inline const std::string POOLED_OBJECT_LEVEL_SELECT_TAB_4_COMPONENT = "LevelSelectTab4Component";
    static inline const std::string POOLED_OBJECT_LEVEL_SELECT_TAB_5_COMPONENT = "LevelSelectTab5Component";
    static inline const std::string POOLED_OBJECT_PROGRESS_COLLECTION_COMPONENT = "ProgressCollectionComponent";
    static inline const std::string POOLED_OBJECT_PROGRESS_BAR_COMPONENT = "ProgressBarComponent";
    static inline const std::string POOLED_OBJECT_PROGRESS_RETRY_CARD_COMPONENT = "ProgressRetryCardComponent";

    // Sound effect ids.
    static inline const std::string AUDIO_CAMERA_SFX_ID = "CameraSFX";
    static inline const std::string AUDIO_CLICK_SFX_ID = "ClickSFX";
    static inline const std::string AUDIO_CORRECT_SFX_ID = "CorrectSFX";
    static inline const std::string AUDIO_INCORRECT_SFX_ID = "IncorrectSFX";
    static inline const std::string AUDIO_ZERO_STARS_SFX_ID = "ZeroStarsSFX";

    // Keys of the chapters files (the model's own names for them).
    static inline const std::string& JSON_CHAPTER_PREFIX_KEY = ChaptersFileKeys::JSON_CHAPTER_PREFIX_KEY;
    static inline const std::string& JSON_LEVEL_TYPE_KEY = ChaptersFileKeys::JSON_LEVEL_TYPE_KEY;
    static inline const std::string& JSON_LEVEL_IMAGE_PREFIX_KEY = ChaptersFileKeys::JSON_LEVEL_IMAGE_PREFIX_KEY;
    static inline const std::string& JSON_LEVEL_STORY_KEY = ChaptersFileKeys::JSON_LEVEL_STORY_KEY;
    static inline const std::string& JSON_LEVEL_RESPONSE_PREFIX_KEY = ChaptersFileKeys::JSON_LEVEL_RESPONSE_PREFIX_KEY;
    static inline const std::string& JSON_LEVEL_IMAGE_KEY = ChaptersFileKeys::JSON_LEVEL_IMAGE_KEY;
    static inline const std::string& JSON_LEVEL_TITLE_KEY = ChaptersFileKeys::JSON_LEVEL_TITLE_KEY;
    static inline const std::string& JSON_LEVEL_QUESTIONS_KEY = ChaptersFileKeys::JSON_LEVEL_QUESTIONS_KEY;
    static inline const std::string& JSON_LEVEL_QUESTION_KEY = ChaptersFileKeys::JSON_LEVEL_QUESTION_KEY;
    static inline const std::string& JSON_LEVEL_RESPONSES_KEY = ChaptersFileKeys::JSON_LEVEL_RESPONSES_KEY;

    // Resource folders.
    static inline const std::string RESOURCES_AVATARS_IMAGES_FOLDER_NAME = "Avatars";
    static inline const std::string RESOURCES_CHAPTERS_IMAGES_FOLDER_NAME = "ChapterImages";
    static inline const std::string RESOURCES_CHAPTER_IMAGES_FOLDER_NAME_PREFIX = "Chapter";
    static inline const std::string RESOURCES_CHAPTERS_JSONS_FOLDER_NAME = "Chapters";
    static inline const std::map<GameMode, std::string> RESOURCES_CHAPTERS_GAME_MODE_PREFIX = {
        {GameMode::BasicPrimer, "BasicPrimer"},
        {GameMode::Animals, "Animals"},
        {GameMode::Countries, "Countries"},
        {GameMode::Bible, "Bible"},
        {GameMode::FirstSteps, "FirstSteps"},
    };

    // The interface languages by the names the localisation knows them.
    static inline const std::string LANGUAGE_ESPANOL = "Español";
    static inline const std::string LANGUAGE_ENGLISH = "English";
    static inline const std::string LANGUAGE_GERMAN = "German";
    static inline const std::string LANGUAGE_ITALIAN = "Italian";
    static inline const std::string LANGUAGE_FRENCH = "French";
    static inline const std::string LANGUAGE_PORTUGUESE = "Portuguese";
    // The game's languages in the order it lists them, each with the code of
    // its interface texts (Resources/Localization/<code>.po) and, for a name
    // that is not ASCII, the name of its shipped files (Chapters/Spanish.json). The build takes
    // the codes from these lines; the platform is handed the list at start.
    static inline const std::vector<Platform::InterfaceLanguage> LANGUAGES = {
        {LANGUAGE_ESPANOL, "es", "Spanish"},
        {LANGUAGE_ENGLISH, "en"},
        {LANGUAGE_GERMAN, "de"},
        {LANGUAGE_ITALIAN, "it"},
        {LANGUAGE_FRENCH, "fr"},
        {LANGUAGE_PORTUGUESE, "pt"},
    };

    // Triggers of the panels' appear and disappear animations.
    static inline const std::int32_t ANIMATION_DISABLE_TRIGGER = Platform::NameId("Disable");
    static inline const std::int32_t ANIMATION_ENABLE_TRIGGER = Platform::NameId("Enable");

    static inline const std::int32_t AVATARS_COUNT = 16;

    // The iOS review pages of the app and of its Bible edition: settings,
    // read when the game starts (GameStartup::Apply), empty until then.
    static inline std::string URL_IOS_REVIEW_KIVO;
    static inline std::string URL_IOS_REVIEW_KIVO_BIBLE;
};
