// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/ChaptersFile.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/ChaptersFileKeys.h"

#include <fmt/format.h>

namespace {
// Content files are a few kilobytes; far more is a broken build or a hostile file.
constexpr Platform::JsonLimits ContentLimits{256, 16u << 20};
}  // namespace

// Each check relies on the ones before it, and the first that fails ends the reading with an empty
// object. CountChapters then gives 0 for the result, so callers need no separate error path.
Platform::Json ChaptersFile::Parse(const std::optional<std::string_view>& text, const std::string& source)
{
    auto nothing = [&](const std::string& why) {
        Platform::Log::Error(fmt::format("The chapters file {0} {1}; no chapter can be shown", source, why));
        return Platform::Json::object();
    };
    if (!text) {
        return nothing("cannot be found");
    }
    // Blank text is caught here so that the log says the file is empty instead of giving a parser
    // error.
    if (text->find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return nothing("is empty");
    }
    std::string error;
    auto parsed = Platform::JsonParse(*text, &error, ContentLimits);
    if (!parsed) {
        return nothing("cannot be read (" + error + ")");
    }
    if (!parsed->is_object()) {
        return nothing("is not a JSON object");
    }
    if (CountChapters(*parsed) == 0) {
        Platform::Log::Error(fmt::format("The chapters file {0} has no \"{1}1\"; no chapter can be shown", source,
                                         ChaptersFileKeys::JSON_CHAPTER_PREFIX_KEY));
    }
    // `parsed` holds the document, so without the move the whole of it would be copied.
    return std::move(*parsed);
}

int ChaptersFile::CountChapters(const Platform::Json& file)
{
    int count = 0;
    // With chapter1, chapter2 and chapter4 the count is 2: the gap at 3 hides everything after it.
    while (Platform::JsonHasMember(file, ChaptersFileKeys::JSON_CHAPTER_PREFIX_KEY + std::to_string(count + 1))) {
        ++count;
    }
    return count;
}

std::shared_ptr<Chapter> ChaptersFile::BuildChapter(const Platform::Json& file, int number, const ChapterProgress& progress)
{
    std::string key = ChaptersFileKeys::JSON_CHAPTER_PREFIX_KEY + std::to_string(number);
    if (!Platform::JsonHasMember(file, key)) {
        Platform::Log::Error(fmt::format("Chapter or json key {0} is not present in the chapters json. Json: {1}", key,
                                         Platform::JsonExcerpt(file)));
        return nullptr;
    }
    // A member that is present but not a list still gives a chapter, one without levels; null only
    // means that the key is absent. CountChapters is not consulted, so a chapter behind a gap can
    // be built.
    return std::make_shared<Chapter>(number, file[key], progress);
}
