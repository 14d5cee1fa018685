// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/WavFileMicrophone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Platform {

namespace {
// A recording of a story is a few minutes at most; a larger file is not one.
constexpr std::size_t kLargestFile = 64u << 20;
constexpr std::size_t kBlock = Microphone::SAMPLE_RATE / 50;  // 20 ms, as a device delivers

// WAV numbers are little-endian: bytes 0x10 0x27 0 0 read as 10000. The top byte is widened to
// unsigned before its shift, since 24 places could overflow an int.
std::uint32_t Read32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Read16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

// Works in three steps: walk the chunks to find the format and the samples, average the channels
// into one, then resample. The format is judged only after the walk, so the order of the two
// chunks does not matter.
std::optional<std::vector<std::int16_t>> WavFileMicrophone::Decode(const std::vector<unsigned char>& bytes,
                                                                     std::string& why)
{
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        why = "not a WAV file";
        return std::nullopt;
    }
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        std::size_t size = Read32(&bytes[at + 4]);
        std::size_t body = at + 8;
        // The size a chunk claims may exceed the bytes that are left, so reads go by `available`,
        // while the step to the next chunk goes by the claimed size.
        std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            if (Read16(&bytes[body]) != 1) {
                why = "the WAV file is not plain PCM";
                return std::nullopt;
            }
            channels = Read16(&bytes[body + 2]);
            rate = Read32(&bytes[body + 4]);
            bits = Read16(&bytes[body + 14]);
        } else if (id == "data") {
            data = &bytes[body];
            dataSize = available;  // a recording cut short keeps what it has
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
        if (at < body) {
            break;  // the size wrapped around
        }
    }
    // Without a format chunk, channels, bits and rate are still 0 and are refused here, before
    // anything is divided by them.
    if (!data || channels < 1 || channels > 8 || bits != 16 || rate < 8000 || rate > 192000) {
        why = "the WAV file is not 16-bit PCM with 1 to 8 channels";
        return std::nullopt;
    }
    // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames.
    std::size_t frames = dataSize / (2u * static_cast<std::size_t>(channels));
    std::vector<double> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c) {
            sum += static_cast<std::int16_t>(Read16(data + (i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2));
        }
        mono[i] = sum / channels;
    }
    // Linear resampling to the microphone's rate (recordings at 22.05 or 44.1 kHz).
    double step = static_cast<double>(rate) / SAMPLE_RATE;
    // Counts the positions 0, step, 2 × step and so on that do not pass the last frame: 5 frames
    // with a step of 2 give 3 samples, at 0, 2 and 4. No frames is a case of its own because
    // `frames - 1` would wrap around.
    std::size_t count = frames == 0 ? 0 : static_cast<std::size_t>(std::floor((frames - 1) / step)) + 1;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        double position = i * step;
        auto left = static_cast<std::size_t>(position);
        // On the last frame there is no right neighbour, so the frame is blended with itself.
        std::size_t right = std::min(left + 1, frames - 1);
        double value = mono[left] + (mono[right] - mono[left]) * (position - static_cast<double>(left));
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
    }
    return out;
}

std::unique_ptr<WavFileMicrophone> WavFileMicrophone::Open(const std::string& file, std::string& why, Options options)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "the recording " + file + " cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    char chunk[65536];
    // The last read usually falls short and sets the stream's fail state; the byte count still
    // lets that tail in.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > kLargestFile) {
            why = "the recording " + file + " is larger than 64 MB";
            return nullptr;
        }
    }
    auto samples = Decode(bytes, why);
    if (!samples) {
        why = "the recording " + file + ": " + why;
        return nullptr;
    }
    return std::make_unique<WavFileMicrophone>(std::move(*samples), options);
}

WavFileMicrophone::~WavFileMicrophone() { Stop(); }

bool WavFileMicrophone::Start(CaptureBuffer& into, std::string&)
{
    // A player still running is joined first, because assigning to a joinable std::thread ends the
    // process.
    Stop();
    stop = false;
    failed = false;
    buffer = &into;
    // Set before the thread starts, so that the first push already follows it.
    into.SetBackpressure(options.fast);
    player = std::thread([this, &into] { Play(into); });
    return true;
}

// The order matters: the flag ends the loop, lifting the backpressure frees a player waiting in a
// push, and only then can the join return. Calling it again, or before any Start, does no harm.
void WavFileMicrophone::Stop()
{
    stop = true;
    if (buffer) {
        buffer->SetBackpressure(false);  // a blocked push lets go
    }
    if (player.joinable()) {
        player.join();
    }
    buffer = nullptr;
}

// Runs on the player thread. `sent` counts samples of the recording and of the silence after it,
// and serves as the clock for failing, for ending and for pacing.
void WavFileMicrophone::Play(CaptureBuffer& into)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<std::int16_t> silence(kBlock, 0);
    auto start = Clock::now();
    std::size_t sent = 0;
    double silenceLimit = options.silenceSeconds < 0 ? -1.0 : options.silenceSeconds * SAMPLE_RATE;
    while (!stop) {
        // Checked between blocks, so the failure comes at the first block boundary at or after the
        // chosen time.
        if (options.failAfterSeconds >= 0 && sent >= options.failAfterSeconds * SAMPLE_RATE) {
            failed = true;
            into.Close();
            return;
        }
        if (sent < samples.size()) {
            std::size_t count = std::min(kBlock, samples.size() - sent);
            into.Push(samples.data() + sent, count);
            sent += count;
        } else if (silenceLimit < 0 || static_cast<double>(sent - samples.size()) < silenceLimit) {
            into.Push(silence.data(), silence.size());
            sent += silence.size();
        } else {
            into.Close();  // the recording and its silence are over
            return;
        }
        if (!options.fast) {
            // Waits for a moment reckoned from the start, not for a fixed pause, so late wake-ups
            // do not add up: after five full blocks it is start + 100 ms.
            std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(sent) / SAMPLE_RATE));
        }
    }
}

}  // namespace Platform
