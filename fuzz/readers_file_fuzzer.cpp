// SPDX-License-Identifier: GPL-3.0-or-later
// A readers file as an import reads it. The first byte chooses whether the
// rest is the whole file or a payload that is given its right checksum, so
// that the checks behind the checksum are reached too. An accepted file must
// be written back to the same readers; merging it must never lower a star
// of the readers already there, never give two readers one identity, file
// every imported row under a reader that is there, and a second merge of
// the same file must change nothing.
#include "Platform/Core/Crc32.h"
#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"
#include "Scripts/Commons/ReadersFile.h"
#include "Scripts/Commons/ReadersTransfer.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Platform::Log::SetSink([](Platform::LogLevel, const std::string&) {});  // a refusal is logged; here it is expected
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        auto payload = Platform::JsonParse(text);
        if (!payload) {
            return 0;
        }
        Platform::Json file = Platform::Json::object();
        file["format"] = ReadersFile::FORMAT;
        file["version"] = ReadersFile::VERSION;
        file["checksum"] = fmt::format("crc32:{:08x}", Platform::Crc32(Platform::JsonCompactText(*payload)));
        file["payload"] = std::move(*payload);
        text = Platform::JsonCompactText(file);
    }
    ReadersFile::ReadResult read = ReadersFile::Read(text);
    if (!read.contents) {
        return 0;
    }
    std::string written = ReadersFile::Write(*read.contents);
    ReadersFile::ReadResult again = ReadersFile::Read(written);
    if (!again.contents || ReadersFile::Write(*again.contents) != written) {
        __builtin_trap();
    }

    auto first = std::make_shared<User>();
    first->Id = 1;
    first->Name = "Ana";
    first->Identity = "0123456789abcdef0123456789abcdef";
    first->Progress[GameMode::Bible][1][1] = 2;
    Users users{first};
    auto outcome = ReadersTransfer::Merge(users, read.contents->Readers, read.contents->Exported);
    if (users.empty() || users.size() > UserProfiles::MAX_READERS || users.front() != first ||
        first->Identity != "0123456789abcdef0123456789abcdef" || *first->Progress[GameMode::Bible][1].Find(1) < 2) {
        __builtin_trap();
    }
    std::set<std::string> identities;
    for (const auto& user : users) {
        if (!User::IsIdentity(user->Identity) || !identities.insert(user->Identity).second) {
            __builtin_trap();
        }
    }
    for (const PlayRecord& row : outcome.History) {
        if (!identities.contains(row.Reader)) {
            __builtin_trap();
        }
    }
    std::vector<User> before;
    for (const auto& user : users) {
        before.push_back(*user);
    }
    auto twice = ReadersTransfer::Merge(users, read.contents->Readers, read.contents->Exported);
    if (!twice.Added.empty() || users.size() != before.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (!(*users[i] == before[i])) {
            __builtin_trap();
        }
    }
    return 0;
}
