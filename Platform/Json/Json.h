// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Json/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// What a parse accepts. Copying, printing and destroying a document recurse
// once per level of nesting, so a deeply nested text would overflow the
// stack long after it was read; it is refused while it is still text.
struct JsonLimits {
    std::size_t depth = 256;        // arrays and objects inside each other
    std::size_t bytes = 64u << 20;  // the text's length
};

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

// A text as a message quotes it: at most `limit` bytes, cut at a character
// boundary, and when cut followed by how long it was, so a message never
// carries a big value.
std::string TextExcerpt(std::string_view text, std::size_t limit = 300);

// The compact text of a value for a message: at most `limit` bytes of it,
// followed by its whole length when it was cut. Never builds the whole text.
std::string JsonExcerpt(const Json& value, std::size_t limit = 300);

// Parses a text; nothing when it is not valid JSON or breaks `limits`.
// With `error`, the reason is written there: short, never a copy of the text.
std::optional<Json> JsonParse(std::string_view text, std::string* error = nullptr, JsonLimits limits = {});

// Parses a text that should be one JSON object. When the whole text reads,
// that is the result. When it does not because one member's value breaks
// `limits` (nests too deep) or is not valid JSON, the object is read member
// by member: each value that reads is kept, the names of the others go into
// `skipped`. A value is found by a flat scan of brackets and strings, never
// by recursion, so a member a hundred thousand levels deep costs only its
// length. Nothing when the text is not an object at all.
std::optional<Json> JsonParseMembers(std::string_view text, std::vector<std::string>& skipped, std::string* error = nullptr,
                                     JsonLimits limits = {});

}  // namespace Platform
