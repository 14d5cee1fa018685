// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Turns the argument list into one CommandLine value in a single pass from left to right. Read
// matches each option by its exact name and, where the option takes a value, uses up the next
// argument as well. The window size and the seed go through helpers that write their result only
// once the whole text has passed. A fault is printed and sets bad, but reading goes on, so later
// faults are reported in the same run and the caller has to look at bad afterwards.
bool ReadSize(const std::string& text, int& width, int& height)
{
    // Only the first x splits the text. A second one lands in the height and stops strtol there,
    // so 100x200x300 is refused.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    // The width must end exactly at the separator: 12a0x800 stops at the a and fails. In x800
    // nothing is read and end still equals the separator, so the width of 0 is left for the range
    // check.
    if (end != text.c_str() + x) {
        return false;
    }
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // The range also refuses an empty height (0), negative sides and numbers too long for a long,
    // which strtol clamps to its limits. It has to come before the casts to int.
    if (*end != '\0' || w < 64 || h < 64 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ReadSeed(const std::string& text, std::optional<std::uint32_t>& seed)
{
    // Digits only, because strtoull would also take spaces and a sign. Ten characters are the
    // length of 4294967295, and even 9999999999 fits unsigned long long, so the conversion below
    // cannot overflow.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // Ten digits can still be too many: 4294967296 is refused here instead of wrapping to 0 in the
    // cast.
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

const char* const kUsage =
    "Story Stars: a reading game for children of about four to eight. It opens on its Bible Stories\n"
    "collection (stories of the Old and the New Testament); the First Words, Animals and Countries\n"
    "collections ship with it too. Stories and texts in six languages; it works offline.\n\n"
    "Usage: story-stars [--data-dir FOLDER] [--window WxH] [--scene NAME] [--screenshot FILE] [--script FILE]\n"
    "                   [--tour FOLDER] [--seed N] [--frames N] [--export FILE | --import FILE]\n"
    "                   [--microphone FILE]\n"
    "  --data-dir FOLDER   where the saved progress lives\n"
    "  --window WxH        the window's size (default 1280x800; 1080x2340 is a tall phone)\n"
    "  --scene NAME        load Resources/Scenes/NAME.json instead of the main scene\n"
    "  --screenshot FILE   write the first settled frame as PNG and quit\n"
    "  --script FILE       run the steps of a script (tap, drag, type, key, frames, seconds,\n"
    "                      screenshot, print, expect, wait, quit), then quit; a failing step ends with status 1\n"
    "  --tour FOLDER       walk every screen and dialog in portrait and landscape, offscreen,\n"
    "                      on a fresh data folder, and write one PNG each into FOLDER; with\n"
    "                      --window, in that shape only; it fails on what is off the screen,\n"
    "                      out of its box, or smaller than a child can use\n"
    "  --microphone FILE   hear a WAV recording in place of the microphone (in a script as fast\n"
    "                      as it is followed, then 12 s of silence)\n"
    "  --seed N            start the game's random numbers at N, so that a run can be repeated\n"
    "  --frames N          run N frames and quit\n"
    "  --export FILE       write every reader with their stars and history into FILE, and quit\n"
    "  --import FILE       merge the readers of such a file into the saved ones, and quit;\n"
    "                      a refused file changes nothing and ends with status 1\n"
    "  --version           print the version and quit\n"
    "  -h, --help          print this help and quit\n"
    "Without a display, screenshots and scripts draw offscreen; the game itself runs headless.\n";

}  // namespace

CommandLine CommandLine::Read(int argc, char** argv)
{
    CommandLine options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Says only that another argument follows, not what it holds. An option that needs a value
        // but stands last matches no branch and is reported as unknown.
        bool hasValue = i + 1 < argc;
        if (argument == "--data-dir" && hasValue) {
            options.dataDirectory = argv[++i];
        } else if (argument == "--frames" && hasValue) {
            options.frames = std::atoll(argv[++i]);
        } else if (argument == "--window" && hasValue) {
            // The call has already moved i, so argv[i] in the message is the refused value. Width
            // and height keep what they held before.
            if (!ReadSize(argv[++i], options.width, options.height)) {
                std::fprintf(stderr, "--window needs a size such as 1080x2340, not %s\n", argv[i]);
                options.bad = true;
            }
            // Lets a caller tell a requested 1280x800 from the default of the same size.
            options.windowGiven = true;
        } else if (argument == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (argument == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (argument == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (argument == "--tour" && hasValue) {
            options.tour = argv[++i];
        } else if ((argument == "--export" || argument == "--import") && hasValue) {
            (argument == "--export" ? options.exportFile : options.importFile) = argv[++i];
            // Checked after either option, so their order does not matter. An empty name counts as
            // not given.
            if (!options.exportFile.empty() && !options.importFile.empty()) {
                std::fputs("--export and --import cannot be used together\n", stderr);
                options.bad = true;
            }
        } else if (argument == "--microphone" && hasValue) {
            options.microphone = argv[++i];
        } else if (argument == "--seed" && hasValue) {
            if (!ReadSeed(argv[++i], options.seed)) {
                std::fprintf(stderr, "--seed needs a whole number from 0 to 4294967295, not %s\n", argv[i]);
                options.bad = true;
            }
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            std::fprintf(stderr, "Unknown option %s\n", argument.c_str());
            options.bad = true;
        }
    }
    return options;
}

const char* CommandLine::Usage() { return kUsage; }
