// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a reading aloud made with libespeak-ng as a 16 kHz WAV file, for
// the scripts that listen through the game's microphone path:
//   make-spoken-reading FILE "text" ["text after a pause" ...]
// Each text is followed by half a second of silence.

#include "tests/Platform/Listening/SpokenReading.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: make-spoken-reading FILE TEXT...\n", stderr);
        return 2;
    }
    Testing::SpokenReading reading;
    std::string why;
    if (!reading.Open(why)) {
        std::fprintf(stderr, "no speech: %s\n", why.c_str());
        return 1;
    }
    std::vector<Testing::SpokenReading::Part> parts;
    for (int i = 2; i < argc; ++i) {
        parts.push_back({argv[i], 0.5});
    }
    Testing::SpokenReading::Voice voice;
    voice.wordsPerMinute = 120;
    auto bytes = Testing::SpokenReading::Wav(reading.Say(parts, voice), Platform::Microphone::SAMPLE_RATE);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
