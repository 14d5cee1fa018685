// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Commons/ReadersFile.h"
#include "Scripts/Commons/UserProfiles.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// Readers moved out of the game into a readers file and back: the merge
// rules, the export and the import of the bound users list, and where the
// files go on the desktop. Messages come in the game's language.
class ReadersTransfer {
public:
    ReadersTransfer() = delete;

    // The folder in the user's documents folder that exports go to.
    static inline const std::string FOLDER_NAME = "Story Stars";
    // At most this many files are listed for import.
    static constexpr std::size_t MAX_LISTED_FILES = 100;
    // A summary names this many readers of a list, then says how many more.
    static constexpr std::size_t MAX_NAMED = 5;

    struct OtherName {
        std::string Here;    // the name on this device, which stays
        std::string InFile;  // the name the file gives the same child
    };
    struct MergeOutcome {
        std::vector<std::string> Added;    // names of the readers added
        std::vector<std::string> Merged;   // names of the readers that gained the better results
        std::vector<std::string> LeftOut;  // names not added: the list was full
        std::vector<OtherName> Renamed;    // merged readers the file names otherwise
        std::vector<PlayRecord> History;   // the imported rows, under the identities of their readers here
        bool OldKind = false;              // some reader came without an identity
    };
    // Merges readers into `users`. The same child (the same identity) gives
    // the reader there the better of both results on every level, never a
    // lower one, and keeps the name it has here. A reader without an
    // identity (a file of version 1) takes one derived from what the file
    // holds of it (`exported`, its number and name), so that the same file
    // gives it the same one every time; failing that it is the reader here
    // of the same number and name, as version 1 matched. Any other is added
    // while fewer than MAX_READERS are there, under its own number when no
    // reader has it, else one above the highest ever given here. Names are
    // cleaned first (UserProfiles::CleanName), as a loaded save's are.
    static MergeOutcome Merge(Users& users, const std::vector<ExportedReader>& imported, std::int64_t exported = 0);
    // The identity a reader of a file without identities is given.
    static std::string DerivedIdentity(std::int64_t exported, std::int32_t number, const std::string& name);

    struct Result {
        bool Done = false;
        std::string Message;  // what happened, for the parents
    };
    // Writes every reader of the bound list with its history into `file`
    // (all of it or, when it fails, nothing: the old file stays as it was).
    // A file that would be larger than `maxBytes` keeps only the newest
    // rows of each reader's history, so that it can be imported again; for
    // the same reason history rows the import would refuse (damaged, or
    // dated beyond tomorrow) are left out and stars out of range mended,
    // and the message says how many. Partial files that killed exports left
    // in the folder are removed.
    static Result Export(const std::filesystem::path& file, std::uintmax_t maxBytes = ReadersFile::MAX_BYTES);
    // Reads `file` and merges it into the bound list, which is saved. A file
    // that is refused, or a list that cannot be saved now, changes nothing.
    // History rows dated later than tomorrow are left out and counted.
    static Result Import(const std::filesystem::path& file);

    // The documents folder's FOLDER_NAME folder.
    static std::filesystem::path Folder();
    // A file in Folder() for an export now, named with today's date (from
    // Platform::WallClock), not yet there.
    static std::filesystem::path NewExportFile();
    // The readers files (.json) in Folder(), newest first.
    static std::vector<std::filesystem::path> FilesToImport();

    // The command line's --export / --import: loads the saved readers of
    // the data folder in a headless engine, runs the export or import and
    // prints what it did. 0 when done, 1 otherwise.
    static int RunCommand(bool import, const std::filesystem::path& file, std::ostream& out, std::ostream& err);
};
