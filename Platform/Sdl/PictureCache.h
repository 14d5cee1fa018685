// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform {

// Rasterised pictures kept on disk between runs, so that a later start-up
// reads a picture's pixels back instead of rasterising its SVG again. One
// file per (picture bytes, pixel size): a small header with the pixels'
// checksum, then the ARGB8888 rows. A file whose header does not match what
// is asked (another version, rasteriser, size or picture, a short file, or
// pixels that no longer match their checksum) is a miss, and the fresh
// pixels replace it. New files are written on a worker thread, each to a
// new temporary name (never through a link) and renamed into place; the
// least recently used of the cache's own files go once they are past the
// budget, and nothing else in the folder is ever deleted. A folder that
// cannot be made or written, or is a symbolic link, is reported once, and
// pictures are then only rasterised.
class PictureCache {
public:
    // What a cached picture is checked against: the picture's bytes (a
    // 64-bit FNV-1a hash and their length) and the size it is drawn at.
    struct Key {
        std::uint64_t hash = 0;
        std::uint64_t length = 0;
        int width = 0;
        int height = 0;
    };
    static Key KeyOf(std::string_view bytes, int width, int height);

    // $XDG_CACHE_HOME/story-stars/pictures, else ~/.cache/story-stars/pictures;
    // empty where pictures are not kept (the browser, no home folder).
    static std::string DefaultFolder();

    static constexpr std::uint64_t kDefaultBudget = 64ull * 1024 * 1024;

    // `rasteriser` names the decoder's version: pixels another one drew are
    // not taken for its own. An empty folder keeps nothing.
    PictureCache(std::string folder, std::uint32_t rasteriser, std::uint64_t budgetBytes = kDefaultBudget);
    // Finishes the writes already asked for.
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    bool Enabled() const;
    // Reads the picture into `pixels` (key.height rows of key.width * 4
    // bytes, one after the other) with one read; false on any miss.
    bool Load(const Key& key, void* pixels);
    // Copies the pixels (rows `pitch` bytes apart) and writes them later.
    void Store(const Key& key, const void* pixels, int pitch);
    // Waits until every write asked for so far is done (for tests).
    void Wait();

    std::string FileOf(const Key& key) const;

private:
    struct Job {
        Key key;
        std::vector<unsigned char> pixels;  // empty: only mark the file as used
    };
    void Enqueue(Job job);
    void Work();
    void Write(const Job& job);
    void Trim();
    void Fail(const std::string& why);

    std::string folder;
    std::uint32_t rasteriser;
    std::uint64_t budget;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    bool failed = false;
    std::thread worker;
};

}  // namespace Platform
