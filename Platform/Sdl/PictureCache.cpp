// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/PictureCache.h"

#include "Platform/Core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <tuple>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace Platform {

namespace {
namespace fs = std::filesystem;

// Keeps rasterised pixels in files between runs. Load reads on the caller's thread, while Store
// and the use marks become jobs for one worker thread, which Enqueue starts with the first job.
// The worker hands each picture to Write and calls Trim once the queue has run empty after a
// write. The mutex guards jobs, busy, stopping and failed; the folder, rasteriser and budget are
// set by the constructor and only read afterwards, so they need no lock. The first failed write
// ends queueing for the object's lifetime through Fail, while Load goes on reading files that
// exist.
constexpr std::uint32_t kMagic = 0x58505353u;  // "SSPX" read as little-endian bytes
// 2: the pixels' checksum follows the first version's header. A file of
// version 1 is a miss like any other, and is replaced.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kArgb8888 = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888
constexpr const char* kEnding = ".px";
constexpr const char* kTemporaryEnding = ".tmp";

struct Header {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t rasteriser;
    std::uint32_t format;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t pitch;
    std::uint32_t reserved;
    std::uint64_t hash;
    std::uint64_t length;
    std::uint64_t checksum;  // PixelChecksum of the rows that follow
};
// Eight 4-byte fields and three 8-byte ones make 32 + 24 = 56 bytes, so there is no padding.
// SameHeader compares raw memory and would see differing garbage if padding crept in.
static_assert(sizeof(Header) == 56);

// FNV-1a over 64-bit words: damage under an intact header is found at a
// small cost per byte read back.
std::uint64_t PixelChecksum(const unsigned char* bytes, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::size_t at = 0;
    // Whole 8-byte words go first, copied out so that alignment does not matter, then the
    // left-over bytes singly. A 3x1 picture has 12 bytes: one word and four single steps.
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
    }
    for (; at < size; ++at) {
        hash = (hash ^ bytes[at]) * 0x100000001b3ull;
    }
    return hash ^ size;
}

// Both Write and Load build the header here, so a field added to it is checked on reading without
// further code.
Header HeaderOf(const PictureCache::Key& key, std::uint32_t rasteriser, std::uint64_t checksum)
{
    return Header{kMagic,
                  kVersion,
                  rasteriser,
                  kArgb8888,
                  static_cast<std::uint32_t>(key.width),
                  static_cast<std::uint32_t>(key.height),
                  static_cast<std::uint32_t>(key.width) * 4u,
                  0,
                  key.hash,
                  key.length,
                  checksum};
}

bool SameHeader(const Header& a, const Header& b) { return std::memcmp(&a, &b, sizeof(Header)) == 0; }

std::size_t PixelBytes(const PictureCache::Key& key)
{
    return static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
}

// Whether `name` is one this cache gives its files: "<16 hex>-<length>-<w>x<h>.px",
// or that name with ".<pid>.tmp" after it.
bool IsOwnName(std::string_view name)
{
    auto digits = [&](std::size_t& at, bool hex) {
        std::size_t start = at;
        while (at < name.size() && (std::isdigit(static_cast<unsigned char>(name[at])) ||
                                    (hex && name[at] >= 'a' && name[at] <= 'f'))) {
            ++at;
        }
        return at > start;
    };
    auto literal = [&](std::size_t& at, std::string_view text) {
        if (name.substr(at, text.size()) != text) {
            return false;
        }
        at += text.size();
        return true;
    };
    // The hex run is greedy, so at != 16 refuses both shorter and longer hashes.
    // 00000000000000ff-1200-64x64.px passes, and so does that name followed by .4321.tmp; other
    // text after either form makes it a foreign name.
    std::size_t at = 0;
    if (!digits(at, true) || at != 16 || !literal(at, "-") || !digits(at, false) || !literal(at, "-") || !digits(at, false) ||
        !literal(at, "x") || !digits(at, false) || !literal(at, kEnding)) {
        return false;
    }
    if (at == name.size()) {
        return true;
    }
    return literal(at, ".") && digits(at, false) && literal(at, kTemporaryEnding) && at == name.size();
}

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

// Repeats after short writes and interrupted calls until every byte is out. A write of 0 bytes
// counts as failure, as retrying it could loop for ever.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
}  // namespace

// Hashes the picture's source bytes one at a time. Since the hash and length go into the file
// name, an edited picture gets a new file, and the old one stays until Trim removes it.
PictureCache::Key PictureCache::KeyOf(std::string_view bytes, int width, int height)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return Key{hash, bytes.size(), width, height};
}

std::string PictureCache::DefaultFolder()
{
#ifdef __EMSCRIPTEN__
    return {};
#else
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        return std::string(cache) + "/story-stars/pictures";
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') {
        return std::string(home) + "/.cache/story-stars/pictures";
    }
    return {};
#endif
}

PictureCache::PictureCache(std::string folder, std::uint32_t rasteriser, std::uint64_t budgetBytes)
    : folder(std::move(folder)), rasteriser(rasteriser), budget(budgetBytes)
{
}

PictureCache::~PictureCache()
{
    {
        // Set under the lock, so that the worker cannot test its condition, miss the change and
        // then sleep through the notification. Work returns only with an empty queue, so join
        // waits for the remaining jobs.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

bool PictureCache::Enabled() const { return !folder.empty(); }

std::string PictureCache::FileOf(const Key& key) const
{
    // Hash 0xff, length 1200 and size 64x64 give 00000000000000ff-1200-64x64.px. The rasteriser is
    // only in the header, so pixels from another decoder version are replaced under the same name.
    return fmt::format("{}/{:016x}-{}-{}x{}{}", folder, key.hash, key.length, key.width, key.height, kEnding);
}

// The caller's buffer is filled before the contents are checked, so after false it may hold
// rejected pixels and must not be used.
bool PictureCache::Load(const Key& key, void* pixels)
{
    if (!Enabled() || key.width <= 0 || key.height <= 0) {
        return false;
    }
    FileDescriptor file(::open(FileOf(key).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        return false;
    }
    // The file must have exactly this length: for 64x64 pixels, 56 + 16384 = 16440 bytes. Checking
    // it first turns away truncated files before anything is read.
    std::size_t expected = sizeof(Header) + PixelBytes(key);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) != expected) {
        return false;
    }
    Header header{};
    iovec parts[2] = {{&header, sizeof(Header)}, {pixels, PixelBytes(key)}};
    ssize_t read = ::readv(file.fd, parts, 2);
    if (read < 0 || static_cast<std::size_t>(read) != expected) {
        return false;
    }
    // The checksum is taken over the pixels just read and placed in the expected header, so a
    // single comparison covers both the header fields and the pixels.
    const std::uint64_t checksum = PixelChecksum(static_cast<const unsigned char*>(pixels), PixelBytes(key));
    if (!SameHeader(header, HeaderOf(key, rasteriser, checksum))) {
        return false;  // another picture, or pixels damaged since they were written
    }
    Enqueue(Job{key, {}});
    return true;
}

void PictureCache::Store(const Key& key, const void* pixels, int pitch)
{
    if (!Enabled() || key.width <= 0 || key.height <= 0 || pitch < key.width * 4) {
        return;
    }
    Job job{key, std::vector<unsigned char>(PixelBytes(key))};
    // Rows are packed without the source's padding: at width 3 and pitch 16, 12 bytes of each row
    // are kept. The copy lets the caller free its pixels as soon as Store returns.
    std::size_t row = static_cast<std::size_t>(key.width) * 4u;
    for (int y = 0; y < key.height; ++y) {
        std::memcpy(job.pixels.data() + static_cast<std::size_t>(y) * row,
                    static_cast<const unsigned char*>(pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch), row);
    }
    Enqueue(std::move(job));
}

void PictureCache::Enqueue(Job job)
{
    {
        std::lock_guard lock(mutex);
        if (failed || stopping) {
            return;
        }
        jobs.push_back(std::move(job));
        // Started under the lock, so concurrent callers cannot create two workers.
        if (!worker.joinable()) {
            worker = std::thread([this] { Work(); });
        }
    }
    wake.notify_one();
}

void PictureCache::Wait()
{
    std::unique_lock lock(mutex);
    // An empty queue alone is not enough: the last job leaves the queue before it is written, and
    // busy stays set until it is done.
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void PictureCache::Work()
{
    std::unique_lock lock(mutex);
    bool wrote = false;
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) {
            return;
        }
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        // File work runs unlocked so that Enqueue does not wait for the disk. Fail also takes this
        // mutex, which would deadlock if it were still held.
        lock.unlock();
        if (job.pixels.empty()) {
            // Marks the file as used lately, for the least-recently-used trim.
            ::utimensat(AT_FDCWD, FileOf(job.key).c_str(), nullptr, 0);
        } else {
            try {
                Write(job);
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            wrote = true;
        }
        lock.lock();
        // Trimming waits for the queue to run empty, so a burst of pictures costs one listing of
        // the folder. busy stays true meanwhile, so Wait covers the trim too.
        if (jobs.empty() && wrote) {
            lock.unlock();
            try {
                Trim();
            } catch (const std::exception&) {
                // A folder that changes while it is listed is trimmed next time.
            }
            wrote = false;
            lock.lock();
        }
        busy = false;
        if (jobs.empty()) {
            idle.notify_all();
        }
    }
}

void PictureCache::Write(const Job& job)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Fail(error.message());
        return;
    }
    // Everything happens inside the folder itself, never through a link put in its place.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.fd < 0) {
        Fail(errno == ELOOP ? std::string("the folder is a symbolic link") : std::string(std::strerror(errno)));
        return;
    }
    const std::string name = fs::path(FileOf(job.key)).filename().string();
    const std::string temporary = fmt::format("{}.{}{}", name, ::getpid(), kTemporaryEnding);
    Header header = HeaderOf(job.key, rasteriser, PixelChecksum(job.pixels.data(), job.pixels.size()));
    bool written = false;
    {
        // A new file only: whatever sits at the temporary name (a link to
        // someone's file, a leftover of a killed run) is never written through.
        constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        FileDescriptor file(::openat(directory.fd, temporary.c_str(), flags, 0644));
        if (file.fd < 0 && errno == EEXIST && ::unlinkat(directory.fd, temporary.c_str(), 0) == 0) {
            file.fd = ::openat(directory.fd, temporary.c_str(), flags, 0644);
        }
        if (file.fd < 0) {
            Fail(std::strerror(errno));
            return;
        }
        written = WriteAll(file.fd, &header, sizeof(Header)) && WriteAll(file.fd, job.pixels.data(), job.pixels.size());
    }
    // The rename replaces an older file in one step, so a reader finds either the old file or the
    // complete new one. The descriptor was closed at the end of the block above.
    if (!written || ::renameat(directory.fd, temporary.c_str(), directory.fd, name.c_str()) != 0) {
        // Taken before unlinkat, which may change errno.
        std::string why = std::strerror(errno);
        ::unlinkat(directory.fd, temporary.c_str(), 0);
        Fail(why);
    }
}

// Deletes the least recently used of its own files while they hold more
// than the budget. Leftover temporary files count and go the same way.
// Only files the cache made are counted or deleted: its names, and its
// header's first bytes inside. Anything else in the folder (a link, a
// folder, a file of someone else's) is left alone, and a folder that is
// itself a link is not walked.
void PictureCache::Trim()
{
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.fd < 0) {
        return;
    }
    // closedir closes the descriptor its listing owns, so the listing gets a duplicate and
    // directory stays open for the calls that follow.
    DIR* listing = ::fdopendir(::dup(directory.fd));
    if (!listing) {
        return;
    }
    struct Entry {
        struct timespec time;
        std::uint64_t size;
        std::string name;
    };
    std::vector<Entry> files;
    std::uint64_t total = 0;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (!IsOwnName(name)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(directory.fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        FileDescriptor file(::openat(directory.fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        std::uint32_t magic = 0;
        if (file.fd < 0 || ::read(file.fd, &magic, sizeof magic) != static_cast<ssize_t>(sizeof magic) || magic != kMagic) {
            continue;
        }
        total += static_cast<std::uint64_t>(status.st_size);
        files.push_back({status.st_mtim, static_cast<std::uint64_t>(status.st_size), std::string(name)});
    }
    ::closedir(listing);
    if (total <= budget) {
        return;
    }
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.time.tv_sec, a.time.tv_nsec, a.name) < std::tie(b.time.tv_sec, b.time.tv_nsec, b.name);
    });
    for (const Entry& file : files) {
        if (total <= budget) {
            break;
        }
        // With a budget of 100 and three files of 40, the total of 120 drops to 80 after the
        // oldest and the loop ends. A file that cannot be deleted stays in the total, so the next
        // one is tried.
        if (::unlinkat(directory.fd, file.name.c_str(), 0) == 0) {
            total -= file.size;
        }
    }
}

// Must be called without the mutex held. Only the first call logs; it also discards the waiting
// jobs, and nothing resets failed afterwards.
void PictureCache::Fail(const std::string& why)
{
    {
        std::lock_guard lock(mutex);
        if (failed) {
            return;
        }
        failed = true;
        jobs.clear();
    }
    Log::Warning(fmt::format("Pictures are not kept on disk between runs: cannot write in {}: {}", folder, why));
}

}  // namespace Platform
