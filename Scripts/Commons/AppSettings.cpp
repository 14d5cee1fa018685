#include "Scripts/Commons/AppSettings.h"

#include "Platform/Json/Json.h"
#include "Platform/Resources/Resources.h"

std::string AppSettings::Text(const std::string& name)
{
    auto text = Platform::Resources::LoadText("Settings");
    if (!text) {
        return "";
    }
    auto settings = Platform::JsonParse(*text);
    if (!settings) {
        return "";
    }
    return Platform::JsonMemberText(*settings, name).value_or("");
}
