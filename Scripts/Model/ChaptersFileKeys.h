// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The member names of a chapters file, which the model reads. A prefix key
// is followed by a decimal number counted from 1 (chapter1, image1,
// response1); "image" is both a level's own picture and the prefix of its
// option pictures.
struct ChaptersFileKeys {
    ChaptersFileKeys() = delete;

    static inline const std::string JSON_CHAPTER_PREFIX_KEY = "chapter";
    static inline const std::string JSON_LEVEL_TYPE_KEY = "type";
    static inline const std::string JSON_LEVEL_IMAGE_PREFIX_KEY = "image";
    static inline const std::string JSON_LEVEL_STORY_KEY = "story";
    static inline const std::string JSON_LEVEL_RESPONSE_PREFIX_KEY = "response";
    static inline const std::string JSON_LEVEL_IMAGE_KEY = "image";
    static inline const std::string JSON_LEVEL_TITLE_KEY = "title";
    static inline const std::string JSON_LEVEL_QUESTIONS_KEY = "questions";
    static inline const std::string JSON_LEVEL_QUESTION_KEY = "question";
    static inline const std::string JSON_LEVEL_RESPONSES_KEY = "responses";
    // What the voice says on a listening level.
    static inline const std::string JSON_LEVEL_SAY_KEY = "say";
    // A word, or a sentence, and its tiles in the right order.
    static inline const std::string JSON_LEVEL_WORD_KEY = "word";
    static inline const std::string JSON_LEVEL_SENTENCE_KEY = "sentence";
    static inline const std::string JSON_LEVEL_TILES_KEY = "tiles";
    // A first-sound or rhyme level: its task, and the word the voice says for each option picture.
    static inline const std::string JSON_LEVEL_TASK_KEY = "task";
    static inline const std::string JSON_LEVEL_NAME_PREFIX_KEY = "name";
};
