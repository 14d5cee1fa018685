#include "Platform/Json/Json.h"

#include <charconv>
#include <cmath>

namespace Platform {

std::string JsonValueText(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return JsonCompactText(value);
}

std::optional<std::string> JsonMemberText(const Json& object, const std::string& key)
{
    if (!JsonHasMember(object, key)) {
        return std::nullopt;
    }
    return JsonValueText(object.at(key));
}

bool JsonHasMember(const Json& value, const std::string& key)
{
    return value.is_object() && value.contains(key);
}

std::optional<long long> JsonValueInteger(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<long long>();
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 9.0e15) {
            return static_cast<long long>(real);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        long long result = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (begin != end && *begin == '+') {
            ++begin;
        }
        auto [ptr, ec] = std::from_chars(begin, end, result);
        if (ec == std::errc() && ptr == end && begin != end) {
            return result;
        }
    }
    return std::nullopt;
}

std::string JsonCompactText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> JsonParse(const std::string& text)
{
    Json result = Json::parse(text, nullptr, false);
    if (result.is_discarded()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace Platform
