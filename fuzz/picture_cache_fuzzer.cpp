// SPDX-License-Identifier: GPL-3.0-or-later
// A picture cache file as the cache reads it back: a header and pixels that
// anything may have written or damaged. The first two bytes choose the size
// asked for (1 to 16 pixels each way); the rest is the file. A load must
// never read past the file, and when it says yes the pixels it gives are
// the file's own, under a header that is exactly the one the cache writes.
// The pixels stored again must load again, byte for byte.
#include "Platform/Core/Log.h"
#include "Platform/Sdl/PictureCache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
std::string& Folder()
{
    static std::string folder;
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Platform::Log::SetSink([](Platform::LogLevel, const std::string&) {});
    char pattern[] = "/tmp/story-stars-picture-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::abort();
    }
    Folder() = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const int width = 1 + data[0] % 16;
    const int height = 1 + data[1] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const auto key = Platform::PictureCache::KeyOf("picture", width, height);
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;

    Platform::PictureCache cache(Folder(), 1);
    const std::string file = cache.FileOf(key);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<unsigned char> pixels(pixelBytes, 0xAB);
    if (cache.Load(key, pixels.data())) {
        if (bytes.size() < pixelBytes || std::memcmp(pixels.data(), bytes.data() + bytes.size() - pixelBytes, pixelBytes) != 0) {
            __builtin_trap();
        }
    }
    // What the cache writes of these pixels it reads back as they were.
    std::vector<unsigned char> stored(pixelBytes);
    for (std::size_t i = 0; i < pixelBytes; ++i) {
        stored[i] = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : static_cast<unsigned char>(i);
    }
    cache.Store(key, stored.data(), width * 4);
    cache.Wait();
    std::vector<unsigned char> again(pixelBytes);
    if (!cache.Load(key, again.data()) || again != stored) {
        __builtin_trap();
    }
    cache.Wait();
    ::unlink(file.c_str());
    return 0;
}
