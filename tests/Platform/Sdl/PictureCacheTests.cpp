// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Log.h"
#include "Platform/Sdl/PictureCache.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "tests/Support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Has to hold the largest picture drawn below: 300 x 200 placed at (10, 10) ends at x 310 and y
// 210.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// Curves, a gradient and part transparency: what makes the decoder's output
// worth comparing byte for byte.
std::string Picture(const std::string& colour)
{
    return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)svg"
                       R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">)svg"
                       R"svg(<stop offset="0" stop-color="{}"/><stop offset="1" stop-color="#ffcc00" stop-opacity="0.4"/>)svg"
                       R"svg(</linearGradient></defs><ellipse cx="20" cy="15" rx="19" ry="13" fill="url(#g)"/>)svg"
                       R"svg(<path d="M4 26 Q20 2 36 26" stroke="#222" stroke-width="1.5" fill="none"/></svg>)svg",
                       colour);
}

// Replaces the whole file, so a shorter text leaves no tail of the old bytes. The damage test
// depends on that when it writes cut files over a good one.
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, so a deleted file shows up as a mismatch
// in the comparisons. Links are followed.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The error code keeps a folder that does not exist from throwing: it gives an empty list, which
// is what tests expect when nothing was cached. The order is unspecified, so callers use the first
// entry only after checking that there is just one.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        files.push_back(entry.path());
    }
    return files;
}

// A software renderer drawing into a surface of its own, so that every
// pixel drawn can be compared; each screen may keep pictures in `cacheFolder`.
class Screen {
public:
    // Members are built in the order they are declared, whatever the order here: the renderer
    // needs the surface, and the drawing needs the renderer.
    explicit Screen(const std::string& cacheFolder)
        : target(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(target)),
          drawing(std::make_unique<SdlDrawing>(renderer, cacheFolder))
    {
    }
    // Takes things down in reverse. The drawing goes first, explicitly, because as a member it
    // would otherwise outlive this body and the renderer it draws with; the renderer goes before
    // the surface it draws into.
    ~Screen()
    {
        drawing.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // The class owns raw SDL pointers, so a copy would free the same surface and renderer twice.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Draws `file` at its raster size and returns every pixel of the screen.
    std::string Draw(const std::string& file, int width, int height)
    {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Picture;
        // The rectangle has exactly the raster's size, so pixels are shown one to one and no
        // stretching blurs the comparison.
        command.rect = {10, 10, static_cast<float>(width), static_cast<float>(height)};
        command.clip = {0, 0, kScreenWidth, kScreenHeight};
        command.color = {1, 1, 1, 1};
        command.picture = file;
        command.rasterWidth = width;
        command.rasterHeight = height;
        drawing->Draw(DrawList{command}, kScreenWidth, kScreenHeight);
        // Copies whole rows, pitch times height: at least 320 * 4 * 240 = 307,200 bytes. The
        // string owns its bytes, so it stays valid after the screen is gone.
        return std::string(static_cast<const char*>(target->pixels), static_cast<std::size_t>(target->pitch) * kScreenHeight);
    }
    const SdlDrawing::Counters& Count() const { return drawing->Count(); }

private:
    // Keep these three in this order, since the constructor builds each from the one before.
    SDL_Surface* target;
    SDL_Renderer* renderer;
    std::unique_ptr<SdlDrawing> drawing;
};

// Tests compare two routes to the same pixels: Fresh() has no cache folder and always rasterises,
// while DrawOnce() may use what an earlier call left on disk.
class PictureCacheTest : public ::testing::Test {
protected:
    // What a screen that keeps no pictures draws: the fresh rasterisation.
    std::string Fresh(const std::string& file, int width, int height) { return Screen("").Draw(file, width, height); }

    // Draws on a screen of its own, which writes what it rasterised before it goes.
    std::string DrawOnce(const std::string& file, int width, int height, long long* fromDisk = nullptr)
    {
        // A new screen for each call starts with no pictures in memory, so a picture that is not
        // rasterised can only have come from the disk.
        Screen screen(cache.string());
        std::string pixels = screen.Draw(file, width, height);
        // The counters belong to the screen, so the number is copied out while it still exists.
        if (fromDisk) {
            *fromDisk = screen.Count().picturesReadFromDisk;
        }
        return pixels;
    }

    // Must stay the first member: the two below call files.Path() in their initialisers.
    Testing::TemporaryFolder files;
    // Only a path. Neither folder is created here, so the cache has to make both levels itself.
    fs::path cache = files.Path() / "cache" / "pictures";
    std::string svg = (files.Path() / "picture.svg").string();
};

TEST_F(PictureCacheTest, ACachedPictureIsTheFreshlyRasterisedOne)
{
    Write(svg, Picture("#3366ff"));
    std::string fresh = Fresh(svg, 200, 150);

    // Starts at -1, a value no counter gives, so a result that was never filled in cannot pass for
    // 0.
    long long fromDisk = -1;
    EXPECT_EQ(DrawOnce(svg, 200, 150, &fromDisk), fresh);
    EXPECT_EQ(fromDisk, 0);
    ASSERT_EQ(FilesIn(cache).size(), 1u);
    // A 56-byte header and then four bytes for each pixel with no row padding: 56 + 120,000 =
    // 120,056 bytes.
    EXPECT_EQ(fs::file_size(FilesIn(cache)[0]), 56u + 200u * 150u * 4u);

    EXPECT_EQ(DrawOnce(svg, 200, 150, &fromDisk), fresh);
    // The second screen gets its picture from the file the first one left, and its pixels equal
    // the fresh ones byte for byte.
    EXPECT_EQ(fromDisk, 1);
    EXPECT_EQ(FilesIn(cache).size(), 1u);
}

TEST_F(PictureCacheTest, AChangedPictureOrAnotherSizeIsRasterisedAfresh)
{
    Write(svg, Picture("#3366ff"));
    DrawOnce(svg, 200, 150);

    long long fromDisk = -1;
    // The file is the same but the size differs, so the 200 x 150 entry on disk must not be used,
    // not even scaled.
    EXPECT_EQ(DrawOnce(svg, 160, 120, &fromDisk), Fresh(svg, 160, 120));
    EXPECT_EQ(fromDisk, 0);

    // Same length, one colour changed: the bytes' hash tells them apart.
    Write(svg, Picture("#3366fe"));
    std::string changed = Fresh(svg, 200, 150);
    EXPECT_EQ(DrawOnce(svg, 200, 150, &fromDisk), changed);
    EXPECT_EQ(fromDisk, 0);
    // Drawing the changed picture once more shows that its new raster was stored too, and that the
    // old entry does not get in the way.
    EXPECT_EQ(DrawOnce(svg, 200, 150, &fromDisk), changed);
    EXPECT_EQ(fromDisk, 1);
}

TEST_F(PictureCacheTest, ADamagedFileIsIgnoredAndReplaced)
{
    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
    };
    // Each case changes one thing in a good file. The header fields it reaches start at bytes 0,
    // 4, 8, 12, 16, 20, 32, 40 and 48, and pixels start at 56. Swapping 200 x 150 keeps the pixel
    // count, so the file's length cannot give it away. Byte 56 + 4 * 1000 + 1 lies in pixel 1000,
    // the first one of row 5. A change of the header layout has to be followed here.
    const std::vector<Damage> damages = {
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() - 1); }},
        {"header only", [](std::string& bytes) { bytes.resize(56); }},
        {"longer", [](std::string& bytes) { bytes += "xxxx"; }},
        {"other magic", [](std::string& bytes) { bytes[0] ^= 0x20; }},
        {"other version", [](std::string& bytes) { bytes[4] += 1; }},
        {"other decoder", [](std::string& bytes) { bytes[8] += 1; }},
        {"other format", [](std::string& bytes) { bytes[12] += 1; }},
        {"width and height swapped", [](std::string& bytes) { std::swap_ranges(&bytes[16], &bytes[20], &bytes[20]); }},
        {"other hash", [](std::string& bytes) { bytes[32] ^= 1; }},
        {"other length", [](std::string& bytes) { bytes[40] ^= 1; }},
        {"other checksum", [](std::string& bytes) { bytes[48] ^= 1; }},
        {"a pixel changed under an intact header", [](std::string& bytes) { bytes[56 + 4 * 1000 + 1] ^= 0x10; }},
        {"the last pixel changed", [](std::string& bytes) { bytes.back() ^= 1; }},
        {"the first version's header", [](std::string& bytes) {
             // Sets the version to 1 and takes out the eight bytes at 48, so pixels follow a
             // 48-byte header and the file is 120,048 bytes long.
             bytes[4] = 1;
             bytes.erase(48, 8);
         }},
    };
    Write(svg, Picture("#3366ff"));
    std::string fresh = Fresh(svg, 200, 150);
    DrawOnce(svg, 200, 150);
    ASSERT_EQ(FilesIn(cache).size(), 1u);
    fs::path file = FilesIn(cache)[0];
    const std::string good = Read(file);

    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Starts from the good bytes each time, so damages do not add up and each one has to be
        // noticed by itself.
        std::string bytes = good;
        damage.apply(bytes);
        Write(file, bytes);
        long long fromDisk = -1;
        EXPECT_EQ(DrawOnce(svg, 200, 150, &fromDisk), fresh);
        EXPECT_EQ(fromDisk, 0);
        // The replacement equals the first file byte for byte, so what is written may depend only
        // on the picture and its size, not on the time of writing.
        EXPECT_EQ(Read(file), good);
        // Replacing the damaged file leaves neither a second entry nor a temporary file behind.
        EXPECT_EQ(FilesIn(cache).size(), 1u);
    }
}

TEST_F(PictureCacheTest, OnlySvgsDrawnLargeAreKept)
{
    Write(svg, Picture("#3366ff"));
    // The picture's own size, 1,200 pixels, is too small to be worth a file. The 200 x 150 used in
    // the other tests is large enough.
    DrawOnce(svg, 40, 30);
    EXPECT_TRUE(FilesIn(cache).empty());

    // A PNG decodes fast: never kept, however large.
    fs::path png = files.Path() / "picture.png";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xff3366ffu);
    ASSERT_EQ(IMG_SavePNG(surface, png.string().c_str()), 0);
    SDL_FreeSurface(surface);
    // 60,000 pixels are twice as many as the 200 x 150 SVG that is kept, so the size cannot be the
    // reason why this one is not.
    DrawOnce(png.string(), 300, 200);
    EXPECT_TRUE(FilesIn(cache).empty());
}

TEST_F(PictureCacheTest, AFolderThatCannotBeWrittenIsReportedOnceAndPicturesStillDraw)
{
    std::vector<std::string> warnings;
    std::mutex lock;
    // The sink refers to local variables, so the previous one has to be put back before they go.
    // The lock allows for messages from more than one thread.
    Log::Sink previous = Log::SetSink([&](LogLevel level, const std::string& text) {
        std::lock_guard guard(lock);
        if (level == LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    // A plain file named cache stands where the parent folder should be, so creating
    // cache/pictures fails whatever rights the user running the test has.
    Write(files.Path() / "cache", "a file where the folder should be");
    Write(svg, Picture("#3366ff"));
    std::string other = (files.Path() / "other.svg").string();
    Write(other, Picture("#00aa44"));
    {
        // Both pictures go through one screen, so the second failure meets a cache that has
        // already warned. The screens inside Fresh() are given no folder.
        Screen screen(cache.string());
        EXPECT_EQ(screen.Draw(svg, 200, 150), Fresh(svg, 200, 150));
        EXPECT_EQ(screen.Draw(other, 200, 150), Fresh(other, 200, 150));
    }
    // Comes after the block, when the screen is gone and can log nothing more; the warnings can
    // then be read without the lock.
    Log::SetSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::HasSubstr("Pictures are not kept on disk"));
}

TEST_F(PictureCacheTest, TheLeastRecentlyUsedFilesGoPastTheBudget)
{
    std::vector<unsigned char> pixels(100 * 100 * 4, 0x7f);
    // 56 + 40,000 = 40,056 bytes for each file, so a budget of twice that, 80,112 bytes, holds
    // exactly two.
    const std::uint64_t fileBytes = 56 + pixels.size();
    // The key comes from the bytes passed in and the size, so a single letter does for a picture
    // and no SVG is needed.
    auto key = [](char name) { return PictureCache::KeyOf(std::string(1, name), 100, 100); };
    {
        PictureCache disk(cache.string(), 1, 2 * fileBytes);
        // 400 is the length of one row in bytes: 100 pixels of four bytes.
        disk.Store(key('a'), pixels.data(), 400);
        disk.Store(key('b'), pixels.data(), 400);
        // Both files have to be on disk before their times are set below.
        disk.Wait();
    }
    // "a" was written first, "b" later; then "a" is read again, so "b" is the least recently used.
    auto now = fs::file_time_type::clock::now();
    // Sets the ages by hand, since two files written right after each other could carry nearly the
    // same time. The cache made here only supplies the file name.
    fs::last_write_time(PictureCache(cache.string(), 1).FileOf(key('a')), now - std::chrono::hours(2));
    fs::last_write_time(PictureCache(cache.string(), 1).FileOf(key('b')), now - std::chrono::hours(1));
    {
        PictureCache disk(cache.string(), 1, 2 * fileBytes);
        std::vector<unsigned char> read(pixels.size());
        ASSERT_TRUE(disk.Load(key('a'), read.data()));
        EXPECT_EQ(read, pixels);
        // The read has to count as a use before "c" is stored: with its time of two hours ago, "a"
        // would be the oldest of the three and go instead of "b".
        disk.Wait();
        // A third file brings the total to 120,168 bytes, past the 80,112 allowed, so one has to
        // go.
        disk.Store(key('c'), pixels.data(), 400);
        disk.Wait();
        std::vector<unsigned char> scratch(pixels.size());
        EXPECT_TRUE(disk.Load(key('a'), scratch.data()));
        EXPECT_FALSE(disk.Load(key('b'), scratch.data()));
        EXPECT_TRUE(disk.Load(key('c'), scratch.data()));
    }
    EXPECT_EQ(FilesIn(cache).size(), 2u);
}

TEST(PictureCacheFolderTest, FollowsTheCacheHomeThenTheHomeFolder)
{
    struct Case {
        const char* cacheHome;
        const char* home;
        std::string expected;
    };
    // The cases cover an absolute cache home, none at all, a relative one that is passed over for
    // the home folder, and neither variable, which gives an empty path.
    const std::vector<Case> cases = {
        {"/var/cache/x", "/home/kid", "/var/cache/x/story-stars/pictures"},
        {nullptr, "/home/kid", "/home/kid/.cache/story-stars/pictures"},
        {"relative/is/ignored", "/home/kid", "/home/kid/.cache/story-stars/pictures"},
        {nullptr, nullptr, ""},
    };
    // Null removes the variable rather than setting it to an empty text, so a variable that was
    // unset before is unset again afterwards.
    auto restore = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies the values, because the text getenv() points to may not survive the setenv() calls in
    // the loop. The saved pointers are afterwards only tested for null.
    std::string keptCache = savedCache ? savedCache : "";
    std::string keptHome = savedHome ? savedHome : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        restore("XDG_CACHE_HOME", c.cacheHome);
        restore("HOME", c.home);
        EXPECT_EQ(PictureCache::DefaultFolder(), c.expected);
    }
    restore("XDG_CACHE_HOME", savedCache ? keptCache.c_str() : nullptr);
    restore("HOME", savedHome ? keptHome.c_str() : nullptr);
}

}  // namespace

// The trim deletes only what the cache wrote: other files in its folder,
// files with its names but not its header, links and what they point to
// all stay, however far past the budget the folder is.
TEST_F(PictureCacheTest, TheTrimDeletesOnlyFilesTheCacheMade)
{
    std::vector<unsigned char> pixels(100 * 100 * 4, 0x7f);
    const std::uint64_t fileBytes = 56 + pixels.size();
    auto key = [](char name) { return PictureCache::KeyOf(std::string(1, name), 100, 100); };
    fs::path photos = files.Path() / "photos";
    fs::create_directories(photos);
    fs::create_directories(cache);
    // Three times a cache file, 120,168 bytes, so any one of these files alone exceeds the budget
    // of 80,112.
    const std::string photo(3 * fileBytes, 'p');
    Write(photos / "beach.jpg", photo);
    Write(cache / "notes.txt", photo);
    const std::string ownNameOtherBytes = PictureCache(cache.string(), 1).FileOf(key('z'));
    Write(ownNameOtherBytes, photo);
    fs::create_symlink(photos / "beach.jpg", PictureCache(cache.string(), 1).FileOf(key('y')));
    fs::create_directory_symlink(photos, cache / "linked");
    auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // A day old, these are older than anything the cache writes below, so a trim that went by age
    // alone would delete them first.
    for (const fs::path& old : {cache / "notes.txt", fs::path(ownNameOtherBytes), photos / "beach.jpg"}) {
        fs::last_write_time(old, past);
    }
    {
        PictureCache disk(cache.string(), 1, 2 * fileBytes);
        for (char name : {'a', 'b', 'c'}) {
            disk.Store(key(name), pixels.data(), 400);
            // Waiting after each store makes the files appear in the order a, b, c, so "a" is the
            // oldest.
            disk.Wait();
        }
    }
    EXPECT_EQ(Read(photos / "beach.jpg"), photo);
    EXPECT_EQ(Read(cache / "notes.txt"), photo);
    EXPECT_EQ(Read(ownNameOtherBytes), photo);
    // Looks at the link itself, not its target: the link must still be there, and beach.jpg was
    // checked separately above.
    EXPECT_TRUE(fs::is_symlink(PictureCache(cache.string(), 1).FileOf(key('y'))));
    EXPECT_TRUE(fs::is_symlink(cache / "linked"));
    // Of its own three files the oldest went: they fit the budget again.
    std::vector<unsigned char> scratch(pixels.size());
    PictureCache disk(cache.string(), 1, 2 * fileBytes);
    EXPECT_FALSE(disk.Load(key('a'), scratch.data()));
    EXPECT_TRUE(disk.Load(key('b'), scratch.data()));
    EXPECT_TRUE(disk.Load(key('c'), scratch.data()));
}

// A cache folder that is a link to another folder (say, of photos) is
// neither written into nor trimmed: what is there stays, and pictures draw.
TEST_F(PictureCacheTest, ACacheFolderThatIsALinkIsNeitherWrittenNorTrimmed)
{
    fs::path photos = files.Path() / "photos";
    fs::create_directories(photos);
    // Creates only the parent, because the link has to take the place of the cache folder itself.
    fs::create_directories(cache.parent_path());
    fs::create_directory_symlink(photos, cache);
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        names.push_back(fmt::format("{:016x}-1-100x100.px", i));  // even names like the cache's own
        Write(photos / names.back(), std::string(50'000, 'p'));
    }
    // Drops all messages: the test is about the files, not about what is logged.
    Log::Sink previous = Log::SetSink([](LogLevel, const std::string&) {});
    {
        std::vector<unsigned char> pixels(100 * 100 * 4, 0x7f);
        // With a budget of one byte, any trim in this folder would have a reason to delete every
        // file it took for its own.
        PictureCache disk(cache.string(), 1, 1);
        disk.Store(PictureCache::KeyOf("a", 100, 100), pixels.data(), 400);
        disk.Wait();
    }
    Log::SetSink(previous);
    // An unchanged number of files means nothing was added through the link and nothing deleted;
    // the loop then compares their contents.
    EXPECT_EQ(FilesIn(photos).size(), names.size());
    for (const std::string& name : names) {
        EXPECT_EQ(Read(photos / name), std::string(50'000, 'p'));
    }
}

// A link planted at the name the cache writes its temporary file under
// points at someone's file: that file is never written through the link.
TEST_F(PictureCacheTest, ALinkAtTheTemporaryNameIsNeverWrittenThrough)
{
    fs::create_directories(cache);
    fs::path letter = files.Path() / "letter.txt";
    Write(letter, "Dear grandma");
    auto key = PictureCache::KeyOf("a", 100, 100);
    // Built before the link is planted, because FileOf() supplies the name the link needs.
    PictureCache disk(cache.string(), 1);
    // The temporary name is the final name, the process id and .tmp. The cache runs in this same
    // process, so getpid() gives the number it will use.
    fs::create_symlink(letter, fmt::format("{}.{}.tmp", disk.FileOf(key), ::getpid()));
    std::vector<unsigned char> pixels(100 * 100 * 4, 0x7f);
    disk.Store(key, pixels.data(), 400);
    disk.Wait();
    EXPECT_EQ(Read(letter), "Dear grandma");
    std::vector<unsigned char> read(pixels.size());
    EXPECT_TRUE(disk.Load(key, read.data()));  // the link was taken away, the picture kept
    EXPECT_EQ(read, pixels);
}
