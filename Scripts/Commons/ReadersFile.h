// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Model/User.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One reader as a readers file carries it: the profile with its stars, and
// its history (each row's Reader is the profile's Identity, empty in a file of version 1).
struct ExportedReader {
    User Profile;
    std::vector<PlayRecord> History;
};

// The file that moves readers to another device or keeps a copy of them:
//
//   {"format":"story-stars-readers","version":2,"checksum":"crc32:89abcdef",
//    "payload":{"exported":1766570000,"readers":[{"profile":{...},"history":[[3,1,2,3,1766560000,2],...]}]}}
//
// "profile" is a saved profile exactly as "USERS" holds it, with its
// "Identity" (version 2; a profile whose identity is not lasting yet has
// none, as every profile of a version 1 file); a history row is
// [collection, chapter, level, stars, time, kind] with the collection and
// the kind as their numbers and the time in seconds since 1970 (UTC). The
// checksum is the CRC-32 of the payload's compact text, in lower-case hex.
class ReadersFile {
public:
    static constexpr std::string_view FORMAT = "story-stars-readers";
    static constexpr int VERSION = 2;
    // Files of version 1 carry no identities; they are still read.
    static constexpr int OLDEST_VERSION = 1;
    // A bigger file is refused before it is read.
    static constexpr std::uintmax_t MAX_BYTES = 10u * 1024u * 1024u;
    // No level gives more stars than this; a file with more is not ours.
    static constexpr int MAX_STARS = 100;

    enum class Refusal {
        Unreadable,      // the file could not be opened or read
        TooLarge,        // over MAX_BYTES
        Damaged,         // not JSON, or the checksum does not match
        UnknownVersion,  // a version this game does not know
        WrongShape,      // JSON, but not a readers file
    };

    struct Contents {
        std::int64_t Exported = 0;  // when it was written, seconds since 1970 (UTC)
        int Version = VERSION;      // of the file read
        std::vector<ExportedReader> Readers;
    };

    struct ReadResult {
        std::optional<Contents> contents;  // set when the file was accepted
        Refusal refusal = Refusal::WrongShape;
        std::string detail;  // what was wrong, for the log (short, never a copy of the file)
    };

    // Whether a reader's file would take this history row: a collection and
    // a kind that exist, a chapter and level from 1, stars from 0 to MAX_STARS.
    static bool IsRestorable(const PlayRecord& row);
    // Whether it would take this star entry of a profile.
    static bool IsRestorable(int chapter, int level, int stars);

    static std::string Write(const Contents& contents);
    static ReadResult Read(std::string_view text);
    // Checks the size first, then reads the whole file.
    static ReadResult ReadFile(const std::filesystem::path& file);
};
