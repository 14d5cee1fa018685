// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ResourcePaths.h"

#include "Scripts/Commons/Constants.h"

// Turns a game mode, a chapter number and the interface language into the path strings of shipped
// content; nothing here checks that a file exists. ChaptersFile narrows the language with
// ChaptersLanguage and has LanguageFileName turn the result into a file name, while ChapterPicture
// builds on ChapterImagesFolder.
std::string ResourcePaths::ChaptersLanguage(const std::string& currentLanguage)
{
    for (const std::string* language : {&Constants::LANGUAGE_ESPANOL, &Constants::LANGUAGE_GERMAN, &Constants::LANGUAGE_ITALIAN,
                                        &Constants::LANGUAGE_FRENCH, &Constants::LANGUAGE_PORTUGUESE}) {
        if (currentLanguage == *language) {
            return *language;
        }
    }
    return Constants::LANGUAGE_ENGLISH;
}

// A name that Constants::LANGUAGES does not hold comes back unchanged.
std::string ResourcePaths::LanguageFileName(const std::string& language)
{
    for (const Platform::InterfaceLanguage& known : Constants::LANGUAGES) {
        if (known.name == language) {
            return known.FileName();
        }
    }
    return language;
}

std::string ResourcePaths::ChaptersFile(GameMode mode, const std::string& currentLanguage)
{
    // The language is narrowed first, so an interface language without chapters of its own leads
    // to the English file.
    return Constants::RESOURCES_CHAPTERS_GAME_MODE_PREFIX.at(mode) + "/" + Constants::RESOURCES_CHAPTERS_JSONS_FOLDER_NAME + "/" +
           LanguageFileName(ChaptersLanguage(currentLanguage));
}


std::string ResourcePaths::ChapterImagesFolder(GameMode mode, int chapterNumber)
{
    return Constants::RESOURCES_CHAPTERS_GAME_MODE_PREFIX.at(mode) + "/" + Constants::RESOURCES_CHAPTERS_IMAGES_FOLDER_NAME + "/" +
           Constants::RESOURCES_CHAPTER_IMAGES_FOLDER_NAME_PREFIX + std::to_string(chapterNumber);
}

std::string ResourcePaths::ChapterPicture(GameMode mode, int chapterNumber, const std::string& pictureName)
{
    return ChapterImagesFolder(mode, chapterNumber) + "/" + pictureName;
}

std::string ResourcePaths::Avatar(int index)
{
    return Constants::RESOURCES_AVATARS_IMAGES_FOLDER_NAME + "/" + std::to_string(index);
}
