// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/ReadersFile.h"

#include "Platform/Core/Crc32.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/LevelKinds.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

using Platform::Json;

namespace {
// Turns readers and their histories into one checksummed JSON text and back. Write builds the
// payload and stores the checksum of its compact text beside it; Read takes a payload only when
// the same checksum comes out again. Reading works from the outside in: size, JSON, format,
// version, checksum, then each reader through ReadReader and each history row through ReadRow. A
// reason for failure travels up through `why` and ends as the detail of a refusal. One bad row or
// star entry refuses the whole file, so a caller gets all of its readers or none.
std::string Checksum(const Json& payload) { return fmt::format("crc32:{:08x}", Platform::Crc32(Platform::JsonCompactText(payload))); }

// Leaves `contents` unset, and that is what marks a refusal: `refusal` has a default value even in
// an accepted result.
ReadersFile::ReadResult Refuse(ReadersFile::Refusal refusal, std::string detail)
{
    ReadersFile::ReadResult result;
    result.refusal = refusal;
    result.detail = std::move(detail);
    return result;
}

// Takes JSON integers only; a fraction, a text or a bool gives nothing, so no value is quietly
// rounded or converted.
std::optional<std::int64_t> Whole(const Json& value)
{
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    auto number = Platform::JsonValueInteger(value);
    if (!number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*number);
}

// Both ends count as inside. A missing value is out of range, so a failed Whole needs no test of
// its own.
bool InRange(std::optional<std::int64_t> value, std::int64_t low, std::int64_t high) { return value && *value >= low && *value <= high; }

// A history row, or a reason why it is none.
std::optional<PlayRecord> ReadRow(const Json& row, const std::string& reader, std::string& why)
{
    // The length is settled first because the loop below indexes all six places.
    if (!row.is_array() || row.size() != 6) {
        why = "a history row is not a list of six numbers";
        return std::nullopt;
    }
    std::optional<std::int64_t> values[6];
    for (std::size_t i = 0; i < 6; ++i) {
        values[i] = Whole(row[i]);
    }
    bool whole = true;
    for (std::size_t i = 0; i < 6; ++i) {
        // Place 4 is the time and keeps its 64 bits. The others are narrowed to 32 bits below,
        // where 4294967297 would turn into 1 and pass as a real chapter.
        whole = whole && values[i] && (i == 4 || InRange(values[i], INT32_MIN, INT32_MAX));
    }
    if (!whole) {
        why = "a history row holds a number out of its range: " + Platform::JsonExcerpt(row, 80);
        return std::nullopt;
    }
    PlayRecord record{reader,
                      static_cast<GameMode>(*values[0]),
                      static_cast<std::int32_t>(*values[1]),
                      static_cast<std::int32_t>(*values[2]),
                      static_cast<std::int32_t>(*values[3]),
                      *values[4],
                      static_cast<LevelType>(*values[5])};
    // The casts above accept numbers that no collection or kind has; this turns them away. It also
    // refuses values that fit 32 bits but make no sense, such as chapter 0.
    if (!ReadersFile::IsRestorable(record)) {
        why = "a history row holds a number out of its range: " + Platform::JsonExcerpt(row, 80);
        return std::nullopt;
    }
    return record;
}

std::optional<ExportedReader> ReadReader(const Json& item, std::int64_t version, std::string& why)
{
    if (!item.is_object() || !item.contains("profile") || !item.contains("history") || !item["history"].is_array()) {
        why = "a reader is not an object with a profile and a history";
        return std::nullopt;
    }
    const Json& profile = item["profile"];
    if (!profile.is_object() || !profile.contains("Id") || !profile.contains("Name") || !profile["Name"].is_string()) {
        why = "a profile has no number or no name";
        return std::nullopt;
    }
    std::vector<std::string> faults;
    ExportedReader reader{User::FromJson(profile, faults), {}};
    // Must come before the rows are read, since each row takes its Reader from this identity. An
    // identity found in a version 1 file is dropped too.
    if (version < 2) {
        reader.Profile.Identity.clear();  // the first version knew none
    }
    if (!faults.empty()) {
        why = "a profile cannot be read: " + faults.front();
        return std::nullopt;
    }
    for (auto& [mode, chapters] : reader.Profile.Progress) {
        for (auto& [chapter, levels] : chapters) {
            for (auto& [level, stars] : levels) {
                // The rule is the one Export mends its copies by, so a star entry that Restorable
                // let through is accepted here.
                if (!ReadersFile::IsRestorable(chapter, level, stars)) {
                    why = fmt::format("a profile holds {0} stars on level {1} of chapter {2}", stars, level, chapter);
                    return std::nullopt;
                }
            }
        }
    }
    for (const Json& row : item["history"]) {
        auto record = ReadRow(row, reader.Profile.Identity, why);
        if (!record) {
            return std::nullopt;
        }
        reader.History.push_back(*record);
    }
    return reader;
}
}  // namespace

bool ReadersFile::IsRestorable(const PlayRecord& row)
{
    const auto mode = static_cast<std::int64_t>(row.Mode);
    const auto kind = static_cast<std::int64_t>(row.Kind);
    // Mode and Kind may hold any number after a cast, so both are looked up. The time is not
    // judged here; Export and Import compare it with the clock.
    return GameModeFromNumber(mode) && LevelKinds::FindNumber(kind) &&
           IsRestorable(row.Chapter, row.Level, row.Stars);
}

bool ReadersFile::IsRestorable(int chapter, int level, int stars)
{
    // Stars of 0 and 100 pass, -1 and 101 do not. Chapter and level have no upper limit here.
    return chapter >= 1 && level >= 1 && stars >= 0 && stars <= MAX_STARS;
}

std::string ReadersFile::Write(const Contents& contents)
{
    Json readers = Json::array();
    for (const ExportedReader& reader : contents.Readers) {
        Json history = Json::array();
        for (const PlayRecord& row : reader.History) {
            // The order must match the places ReadRow reads. The row's Reader is not written,
            // because the profile beside it carries the identity.
            history.push_back(Json::array({static_cast<std::int32_t>(row.Mode), row.Chapter, row.Level, row.Stars, row.Time,
                                           static_cast<std::int32_t>(row.Kind)}));
        }
        Json item = Json::object();
        item["profile"] = reader.Profile.ToJson();
        item["history"] = std::move(history);
        readers.push_back(std::move(item));
    }
    Json payload = Json::object();
    payload["exported"] = contents.Exported;
    payload["readers"] = std::move(readers);
    Json file = Json::object();
    file["format"] = FORMAT;
    file["version"] = VERSION;
    // Taken before the next line moves the payload away.
    file["checksum"] = Checksum(payload);
    file["payload"] = std::move(payload);
    return Platform::JsonCompactText(file);
}

ReadersFile::ReadResult ReadersFile::Read(std::string_view text)
{
    // ReadFile checks the size too, but a text can also be handed to Read directly.
    if (text.size() > MAX_BYTES) {
        return Refuse(Refusal::TooLarge, fmt::format("{0} bytes", text.size()));
    }
    std::string error;
    Platform::JsonLimits limits;
    // A history row lies six containers deep (file, payload, readers, reader, history, row), well
    // within this limit.
    limits.depth = 16;
    limits.bytes = MAX_BYTES;
    auto parsed = Platform::JsonParse(text, &error, limits);
    if (!parsed) {
        return Refuse(Refusal::Damaged, "not JSON: " + error);
    }
    const Json& file = *parsed;
    // A missing format becomes a JSON null, which differs from FORMAT, so it needs no check of its
    // own.
    if (!file.is_object() || file.value("format", Json()) != Json(FORMAT)) {
        return Refuse(Refusal::WrongShape, "not a readers file");
    }
    auto version = file.contains("version") ? Whole(file["version"]) : std::nullopt;
    if (!version) {
        return Refuse(Refusal::WrongShape, "no version");
    }
    // Judged before payload and checksum, so that a file of a later version is reported as such
    // and not as damaged.
    if (*version < OLDEST_VERSION || *version > VERSION) {
        return Refuse(Refusal::UnknownVersion, fmt::format("version {0}", *version));
    }
    if (!file.contains("payload") || !file["payload"].is_object() || !file.contains("checksum") || !file["checksum"].is_string()) {
        return Refuse(Refusal::WrongShape, "no payload or no checksum");
    }
    const Json& payload = file["payload"];
    // The checksum is computed from the parsed payload written out again, not from the bytes of
    // the file: spacing between values does not matter, a changed value does. Format and version
    // lie outside it.
    if (file["checksum"].get<std::string>() != Checksum(payload)) {
        return Refuse(Refusal::Damaged, "the checksum does not match");
    }
    auto exported = payload.contains("exported") ? Whole(payload["exported"]) : std::nullopt;
    if (!exported || !payload.contains("readers") || !payload["readers"].is_array()) {
        return Refuse(Refusal::WrongShape, "the payload has no time or no readers");
    }
    Contents contents;
    contents.Exported = *exported;
    contents.Version = static_cast<int>(*version);
    for (const Json& item : payload["readers"]) {
        std::string why;
        auto reader = ReadReader(item, *version, why);
        if (!reader) {
            return Refuse(Refusal::WrongShape, why);
        }
        contents.Readers.push_back(std::move(*reader));
    }
    ReadResult result;
    result.contents = std::move(contents);
    return result;
}

ReadersFile::ReadResult ReadersFile::ReadFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        // A folder gives no error code, yet it is refused as well.
        return Refuse(Refusal::Unreadable, error ? error.message() : "not a file");
    }
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return Refuse(Refusal::Unreadable, error.message());
    }
    // Comes before the buffer below is allocated, so a huge file costs no memory.
    if (size > MAX_BYTES) {
        return Refuse(Refusal::TooLarge, fmt::format("{0} bytes", size));
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that has become shorter than `size` fails here, since read() needs every byte it asks
    // for.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        return Refuse(Refusal::Unreadable, "reading failed");
    }
    // Bytes past the size found show a file that was still being written.
    if (in.peek() != std::char_traits<char>::eof()) {
        return Refuse(Refusal::Unreadable, "the file changed while it was read");
    }
    return Read(text);
}
