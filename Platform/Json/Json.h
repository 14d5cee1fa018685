#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Platform {

// Saved formats keep their members in first-insertion order, so the whole
// code base reads and writes JSON through the ordered document type.
using Json = nlohmann::ordered_json;

// The text of a value as content files use it: a string gives its
// characters, a number its decimal form, a boolean "true"/"false";
// anything else gives its JSON text.
std::string JsonValueText(const Json& value);

// The member `key` of an object as text, or nothing when the value is not
// an object or has no such member.
std::optional<std::string> JsonMemberText(const Json& object, const std::string& key);

// Whether `value` is an object that has the member `key`.
bool JsonHasMember(const Json& value, const std::string& key);

// The value as a whole number: a JSON integer, a real with no fraction, or
// a string that holds a decimal integer. Nothing otherwise.
std::optional<long long> JsonValueInteger(const Json& value);

// JSON text without indentation; invalid UTF-8 in strings is replaced
// rather than thrown on, so a bad name never blocks a save.
std::string JsonCompactText(const Json& value);

// Parses a text; nothing when it is not valid JSON.
std::optional<Json> JsonParse(const std::string& text);

}  // namespace Platform
