/*
 * Keeps drawn pictures as files and reads them back by key. Load runs on the caller's thread and
 * checks the file's size and header before it reports a hit. Store only copies the pixels into a
 * job; one worker thread, started by the first job, writes the files and trims the folder when its
 * queue runs empty. The mutex guards the queue and the busy, stopping and failed flags, and is let
 * go during disk work. After the first write failure no more jobs are accepted, though Load still
 * reads what is there.
 */
#include "Platform/Sdl/PictureCache.h"

#include "Platform/Core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace Platform {

namespace {
constexpr std::uint32_t kMagic = 0x58505353u;  // "SSPX" read as little-endian bytes
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kArgb8888 = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888
constexpr const char* kEnding = ".px";

// Written to disk as it lies in memory and compared byte for byte, so a change to the fields or
// their meaning needs a new kVersion for old files to be refused.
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
};
// Eight 4-byte and two 8-byte fields make 48, which leaves no padding whose stray bytes could
// upset the comparison.
static_assert(sizeof(Header) == 48);

// Used for writing and for checking alike, so both sides agree on each field. The pitch is that of
// packed rows: a width of 100 gives 400.
Header HeaderOf(const PictureCache::Key& key, std::uint32_t rasteriser)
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
                  key.length};
}

bool SameHeader(const Header& a, const Header& b) { return std::memcmp(&a, &b, sizeof(Header)) == 0; }

std::size_t PixelBytes(const PictureCache::Key& key)
{
    // Widened before multiplying, so that the product is not worked out in int.
    return static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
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
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

// A write may take only part of the data, so it goes on from where the last one stopped. An
// interrupted call is tried again; any other error, or no progress, ends it with false.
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

PictureCache::Key PictureCache::KeyOf(std::string_view bytes, int width, int height)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Read as unsigned, since a negative char would spread its sign over the upper bits of the
    // hash.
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
    // Only an absolute path is taken; a relative one falls through to the home folder.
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

// The flag is set under the mutex so that the worker cannot miss it between its check and its
// sleep. The join then lasts until the queue is empty.
PictureCache::~PictureCache()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

bool PictureCache::Enabled() const { return !folder.empty(); }

// Hash 0x1f, length 900 and size 64x32 give "000000000000001f-900-64x32.px" in the folder. The
// rasteriser is not in the name, so another one's file is replaced rather than kept beside it.
std::string PictureCache::FileOf(const Key& key) const
{
    return fmt::format("{}/{:016x}-{}-{}x{}{}", folder, key.hash, key.length, key.width, key.height, kEnding);
}

bool PictureCache::Load(const Key& key, void* pixels)
{
    if (!Enabled() || key.width <= 0 || key.height <= 0) {
        return false;
    }
    FileDescriptor file(::open(FileOf(key).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        return false;
    }
    std::size_t expected = sizeof(Header) + PixelBytes(key);
    struct stat status {};
    // The exact size is checked before reading, which turns away short and overlong files while
    // the caller's buffer is still untouched.
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) != expected) {
        return false;
    }
    Header header{};
    // The header and pixels go to separate places in one call, so the pixels land in the caller's
    // buffer before the header is checked. After a false result that buffer may hold another
    // picture's data.
    iovec parts[2] = {{&header, sizeof(Header)}, {pixels, PixelBytes(key)}};
    ssize_t read = ::readv(file.fd, parts, 2);
    if (read < 0 || static_cast<std::size_t>(read) != expected || !SameHeader(header, HeaderOf(key, rasteriser))) {
        return false;
    }
    // A job without pixels only renews the file's time, which keeps the disk change off the
    // caller's thread.
    Enqueue(Job{key, {}});
    return true;
}

void PictureCache::Store(const Key& key, const void* pixels, int pitch)
{
    if (!Enabled() || key.width <= 0 || key.height <= 0 || pitch < key.width * 4) {
        return;
    }
    Job job{key, std::vector<unsigned char>(PixelBytes(key))};
    std::size_t row = static_cast<std::size_t>(key.width) * 4u;
    // Drops the padding between rows: with a width of 3 and a pitch of 16, 12 bytes are copied and
    // 4 skipped.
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
        // Checked under the mutex, so two callers cannot both start a worker.
        if (!worker.joinable()) {
            worker = std::thread([this] { Work(); });
        }
    }
    wake.notify_one();
}

void PictureCache::Wait()
{
    std::unique_lock lock(mutex);
    // The queue alone is not enough: a job leaves it before its file is written, and busy covers
    // that time and the trim after it.
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

void PictureCache::Work()
{
    std::unique_lock lock(mutex);
    bool wrote = false;
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        // Woken with nothing to do means stopping. While jobs remain they are still carried out,
        // even during shutdown.
        if (jobs.empty()) {
            return;
        }
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        // Disk work runs unlocked so that callers can go on queueing. Fail also needs this, as it
        // takes the same mutex.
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
        // Trimming waits for the end of a burst: twenty pictures stored in a row can cost one
        // listing of the folder instead of twenty.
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
        // More jobs may have arrived while the lock was released, so waiters are told only when
        // the queue is still empty.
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
    std::string target = FileOf(job.key);
    // The process number keeps two running copies of the program from writing into the same
    // temporary file.
    std::string temporary = fmt::format("{}.{}.tmp", target, ::getpid());
    Header header = HeaderOf(job.key, rasteriser);
    bool written = false;
    {
        FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (file.fd < 0) {
            Fail(std::strerror(errno));
            return;
        }
        written = WriteAll(file.fd, &header, sizeof(Header)) && WriteAll(file.fd, job.pixels.data(), job.pixels.size());
    }
    // The rename replaces an older file in one step, so a reader finds either the old picture or
    // the whole new one.
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        // The reason is taken before unlink, which may change errno.
        std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        Fail(why);
    }
}

// Deletes the least recently used files while the folder holds more than
// its budget. Leftover temporary files count and go the same way.
void PictureCache::Trim()
{
    namespace fs = std::filesystem;
    std::vector<std::tuple<fs::file_time_type, std::uint64_t, fs::path>> files;
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) {
            continue;
        }
        std::uint64_t size = entry.file_size(entryError);
        fs::file_time_type time = entry.last_write_time(entryError);
        if (entryError) {
            continue;
        }
        total += size;
        files.emplace_back(time, size, entry.path());
    }
    if (total <= budget) {
        return;
    }
    // Tuples compare by time first, so the oldest files come to the front; size and path only
    // settle ties.
    std::sort(files.begin(), files.end());
    for (const auto& [time, size, path] : files) {
        // With a budget of 64 MiB, a total of 70 and oldest files of 4 and 3, both go (66, then
        // 63) and the rest stay.
        if (total <= budget) {
            break;
        }
        if (fs::remove(path, error)) {
            total -= size;
        }
    }
}

// Must be called without the mutex held. The flag is never cleared, so the warning appears once
// and the jobs still waiting are dropped.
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
