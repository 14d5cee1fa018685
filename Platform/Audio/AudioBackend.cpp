// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/AudioBackend.h"

#include "Platform/Core/Engine.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace Platform {

namespace {
// Holds the one backend in use and a silent backend that imitates playing by the clock. Current
// and Set share a single static slot, which starts out silent and is refilled with a silent
// backend when given null. Silent playing measures the file with SoundLength, which tries Ogg and
// then WAV, and records the start time; whether a voice still plays is worked out from the
// engine's real time when asked. A voice's record stays until Stop, even after its sound has
// ended.
std::unique_ptr<AudioBackend>& CurrentBackend()
{
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}

double Now() { return Engine::HasCurrent() ? Engine::Current().Time().realTime : 0.0; }

// The top byte is widened before the shift, as 0x80 or more would reach the sign bit of an int.
// Bytes 44 AC 00 00 give 44100.
std::uint32_t Little32(const unsigned char* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24; }

std::optional<double> OggLength(const std::vector<unsigned char>& bytes)
{
    // The identification header holds the sample rate; the last page's
    // granule position is the number of samples.
    const unsigned char tag[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    auto id = std::search(bytes.begin(), bytes.end(), std::begin(tag), std::end(tag));
    // The rate is the four bytes at offset 12 from the tag, so 16 bytes must be there.
    if (id == bytes.end() || bytes.end() - id < 16) {
        return std::nullopt;
    }
    std::uint32_t rate = Little32(&*(id + 12));
    std::int64_t granule = -1;
    // Every offset is tried instead of following page sizes, and the last page found wins. The 14
    // bytes cover the marker and the position at offsets 6 to 13.
    for (std::size_t at = 0; at + 14 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "OggS", 4) == 0) {
            std::uint64_t value = 0;
            for (int i = 7; i >= 0; --i) {
                value = value << 8 | bytes[at + 6 + static_cast<std::size_t>(i)];
            }
            // All ones means that no packet ends on this page, so the earlier position is kept.
            if (value != ~0ULL) {
                granule = static_cast<std::int64_t>(value);
            }
        }
    }
    if (rate == 0 || granule < 0) {
        return std::nullopt;
    }
    return static_cast<double>(granule) / rate;
}

std::optional<double> WavLength(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = Little32(&bytes[at + 4]);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 20 <= bytes.size()) {
            byteRate = Little32(&bytes[at + 16]);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The format chunk must come before the data: 352800 bytes at 176400 bytes per second
            // last 2 seconds, but without a byte rate there is no length.
            return byteRate ? std::optional<double>(static_cast<double>(size) / byteRate) : std::nullopt;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *CurrentBackend(); }

// Hands the previous backend back to the caller, who can restore it later.
std::unique_ptr<AudioBackend> AudioBackend::Set(std::unique_ptr<AudioBackend> backend)
{
    std::unique_ptr<AudioBackend> previous = std::move(CurrentBackend());
    CurrentBackend() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    return previous;
}

// A file that cannot be opened reads as empty, which both parsers answer with no length.
std::optional<double> SoundLength(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto length = OggLength(bytes)) {
        return length;
    }
    return WavLength(bytes);
}

AudioBackend::Voice SilentAudioBackend::Play(const std::filesystem::path& file, float volume, bool loop)
{
    auto length = SoundLength(file);
    if (!length) {
        return 0;
    }
    Voice voice = next++;
    voices[voice] = {Now(), *length, loop, volume};
    return voice;
}

void SilentAudioBackend::Stop(Voice voice) { voices.erase(voice); }

bool SilentAudioBackend::IsPlaying(Voice voice) const
{
    auto found = voices.find(voice);
    if (found == voices.end()) {
        return false;
    }
    return found->second.loop || Now() - found->second.start < found->second.length;
}

void SilentAudioBackend::SetVolume(Voice voice, float volume)
{
    auto found = voices.find(voice);
    if (found != voices.end()) {
        found->second.volume = volume;
    }
}

std::optional<float> SilentAudioBackend::VolumeOf(Voice voice) const
{
    auto found = voices.find(voice);
    return found == voices.end() ? std::nullopt : std::optional<float>(found->second.volume);
}

}  // namespace Platform
