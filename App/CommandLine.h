// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the program was asked to do, read from its arguments.
struct CommandLine {
    std::string dataDirectory;
    long long frames = -1;  // run this many frames, then quit (smoke runs)
    int width = 1280;
    int height = 800;
    bool windowGiven = false;
    std::string scene;
    std::string screenshot;
    std::string script;
    std::string tour;
    std::string exportFile;  // --export: write the readers there, then quit
    std::string importFile;  // --import: merge the readers from there, then quit
    std::string microphone;  // --microphone: a WAV recording heard in place of the microphone
    std::optional<std::uint32_t> seed;  // the game's random starts here (repeatable runs)
    bool help = false;
    bool version = false;
    bool bad = false;  // a fault was written to standard error

    static CommandLine Read(int argc, char** argv);
    static const char* Usage();
};
