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

    struct MergeOutcome {
        std::vector<std::string> Added;    // names of the readers added
        std::vector<std::string> Merged;   // names of the readers that gained the better results
        std::vector<std::string> LeftOut;  // names not added: the list was full
        std::vector<PlayRecord> History;   // the imported rows, under the numbers their readers have now
    };
    // Merges readers into `users`. A reader with the same number and name as
    // one there gives it the better of both results on every level, never a
    // lower one. Any other is added while fewer than MAX_READERS are there,
    // under its own number when no reader has it, else one above the
    // highest. Names longer than MAX_NAME_LENGTH are cut first, as a
    // loaded save's are.
    static MergeOutcome Merge(Users& users, const std::vector<ExportedReader>& imported);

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
