// SPDX-License-Identifier: GPL-3.0-or-later

#include "Scripts/Model/QuestionsLevel.h"

#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFileKeys.h"

QuestionsLevel::QuestionsLevel(int chapter, int number, const Platform::Json& json, int progress)
    : Level(chapter, number, LevelType::Questions, json, progress)
{
    Build();
}

void QuestionsLevel::LoadJson()
{
    title = ReadText(ChaptersFileKeys::JSON_LEVEL_TITLE_KEY).value_or("");
    story = ReadText(ChaptersFileKeys::JSON_LEVEL_STORY_KEY).value_or("");
    questions.clear();
    if (!Platform::JsonHasMember(Description(), ChaptersFileKeys::JSON_LEVEL_QUESTIONS_KEY)) {
        LogMissingJsonKey(ChaptersFileKeys::JSON_LEVEL_QUESTIONS_KEY);
        return;
    }
    const Platform::Json& list = Description()[ChaptersFileKeys::JSON_LEVEL_QUESTIONS_KEY];
    if (!list.is_array()) {
        // Not a list of questions: nothing in it can be asked.
        LogMissingJsonKey(ChaptersFileKeys::JSON_LEVEL_QUESTIONS_KEY);
        return;
    }
    for (const Platform::Json& item : list) {
        std::string question;
        if (!Platform::JsonHasMember(item, ChaptersFileKeys::JSON_LEVEL_QUESTION_KEY)) {
            LogMissingJsonKey(ChaptersFileKeys::JSON_LEVEL_QUESTION_KEY);
        } else if (auto text = TextOf(item, ChaptersFileKeys::JSON_LEVEL_QUESTION_KEY)) {
            question = std::move(*text);
        }
        std::vector<std::string> responses;
        if (Platform::JsonHasMember(item, ChaptersFileKeys::JSON_LEVEL_RESPONSES_KEY) &&
            item[ChaptersFileKeys::JSON_LEVEL_RESPONSES_KEY].is_array()) {
            for (const Platform::Json& response : item[ChaptersFileKeys::JSON_LEVEL_RESPONSES_KEY]) {
                if (response.is_null()) {
                    // A null is no answer to offer; the others keep their order.
                    LogNullJsonKey(ChaptersFileKeys::JSON_LEVEL_RESPONSES_KEY);
                    continue;
                }
                responses.push_back(Platform::JsonValueText(response));
            }
        } else {
            LogMissingJsonKey(ChaptersFileKeys::JSON_LEVEL_RESPONSES_KEY);
        }
        questions.emplace_back(std::move(question), std::move(responses));
    }
}
