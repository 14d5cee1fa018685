// SPDX-License-Identifier: GPL-3.0-or-later
// Object templates as the resources hold them, including each other. The
// input is up to four templates separated by lines "----": the first is
// built and made into objects; the others are the resources "Fuzz1",
// "Fuzz2" and "Fuzz3" that it (and they) may include by id.
#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
const std::filesystem::path& Root()
{
    static const std::filesystem::path root = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() / ("story-stars-template-fuzzer-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Platform::Log::SetSink([](Platform::LogLevel, const std::string&) {});
        Platform::Resources::SetRoots({Root()});
        Platform::Resources::InstallTemplateResolver();
        return true;
    }();
    (void)ready;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    const std::string separator = "\n----\n";
    for (std::size_t at = 0;;) {
        std::size_t next = input.find(separator, at);
        parts.push_back(input.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos || parts.size() == 4) {
            break;
        }
        at = next + separator.size();
    }
    for (int i = 1; i <= 3; ++i) {
        std::filesystem::path file = Root() / ("Fuzz" + std::to_string(i) + ".json");
        if (i < static_cast<int>(parts.size())) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << parts[static_cast<std::size_t>(i)];
        } else {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }
    Platform::Resources::ClearTemplateCache();
    Platform::FakeClock clock;
    Platform::Engine engine(&clock);
    try {
        auto made = Platform::ObjectTemplate::FromText(parts[0], "fuzzed");
        Platform::Instantiate(*made, nullptr, false);
        engine.Step();
    } catch (const Platform::LoadError&) {
        // A template that is wrong is refused with a message; that is the point.
    }
    return 0;
}
