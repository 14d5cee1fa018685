// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/GameMode.h"

#include <string>

// How the resource paths of the shipped content are composed.
class ResourcePaths {
public:
    ResourcePaths() = delete;

    // The language name of the chapters file for the current interface
    // language: one of the five others when equal, else English.
    static std::string ChaptersLanguage(const std::string& currentLanguage);
    // The ASCII name of a language's shipped files (Spanish for Español); the
    // language name itself stays what is saved and shown.
    static std::string LanguageFileName(const std::string& language);
    // mode folder / "Chapters" / file name of the chapters language
    static std::string ChaptersFile(GameMode mode, const std::string& currentLanguage);
    // mode folder / "ChapterImages" / "Chapter" + number
    static std::string ChapterImagesFolder(GameMode mode, int chapterNumber);
    // the folder / picture name
    static std::string ChapterPicture(GameMode mode, int chapterNumber, const std::string& pictureName);
    // "Avatars" / index
    static std::string Avatar(int index);
};
