// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// One language's interface texts, read from a compiled gettext catalog (.mo).
// Entries are looked up by their term key: the context of the entry (the part
// of the original before the \x04 separator), or the original itself for an
// entry without context. A plural entry keeps its first form. The bytes are
// checked before any is trusted, so a damaged file is refused as a whole, with
// one logged error, and never read out of bounds.
class MoCatalog {
public:
    // `source` names the catalog in the log.
    static std::optional<MoCatalog> Parse(std::string_view bytes, std::string_view source);
    static std::optional<MoCatalog> Load(const std::filesystem::path& file);

    // The translated text under a term key; null when the catalog lacks it.
    const std::string* Find(std::string_view key) const;
    std::size_t Size() const { return texts.size(); }

private:
    std::map<std::string, std::string, std::less<>> texts;
};

}  // namespace Platform
