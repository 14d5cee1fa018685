#include "Scripts/Model/ChaptersFile.h"

#include "Platform/Core/Log.h"
#include "Scripts/Commons/Constants.h"

#include <fmt/format.h>

int ChaptersFile::CountChapters(const Platform::Json& file)
{
    int count = 0;
    while (Platform::JsonHasMember(file, Constants::JSON_CHAPTER_PREFIX_KEY + std::to_string(count + 1))) {
        ++count;
    }
    return count;
}

std::shared_ptr<Chapter> ChaptersFile::BuildChapter(const Platform::Json& file, int number, const ChapterProgress& progress)
{
    std::string key = Constants::JSON_CHAPTER_PREFIX_KEY + std::to_string(number);
    if (!Platform::JsonHasMember(file, key)) {
        Platform::Log::Error(fmt::format("Chapter or json key {0} is not present in the chapters json. Json: {1}", key,
                                         Platform::JsonCompactText(file)));
        return nullptr;
    }
    return std::make_shared<Chapter>(number, file[key], progress);
}
