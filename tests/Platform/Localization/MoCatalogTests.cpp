// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/MoCatalog.h"
#include "Platform/Resources/Resources.h"
#include "tests/Platform/Localization/CatalogBytes.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

using Platform::MoCatalog;

namespace {

// Checks the reader of compiled catalogs against real files and against bytes built in memory. For
// the shipped catalogs, a small PO parser fills PoEntry values, and each is looked up in the
// catalog by its context, the term key. The built catalogs cover byte order, keying, damage,
// shared bytes and repeated keys. A refused catalog gives an empty result and an error in the
// captured log, and Find gives null for a key that is not there.
struct PoEntry {
    std::string context;
    std::string id;
    std::string text;
    bool csharpFormat = false;
};

// Takes what lies between the first and the last quote, so a keyword before the text is dropped
// and escaped quotes inside it are kept: msgid "say \"hi\"" gives say "hi".
std::string Unquote(const std::string& line)
{
    std::string result;
    std::size_t begin = line.find('"');
    std::size_t end = line.rfind('"');
    for (std::size_t i = begin + 1; i < end; ++i) {
        // The bound keeps the escaped character inside the quotes; a backslash right before the
        // closing quote is copied as it is.
        if (line[i] == '\\' && i + 1 < end) {
            char escaped = line[++i];
            result += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            result += line[i];
        }
    }
    return result;
}

// Enough of the PO format for our own files: entries split by blank lines,
// continued strings, the usual escapes, the csharp-format flag.
std::vector<PoEntry> ReadPo(const std::filesystem::path& file)
{
    std::vector<PoEntry> entries;
    std::ifstream stream(file);
    PoEntry entry;
    // The part of `entry` being filled, to which continued lines are added. It is null until a
    // keyword line is met, which is also how finish() knows a real entry from a block of comments
    // or a second blank line.
    std::string* field = nullptr;
    auto finish = [&] {
        if (field) {
            entries.push_back(entry);
        }
        // Clears the flag and the texts, or the next entry would add to this one's.
        entry = PoEntry();
        field = nullptr;
    };
    std::string line;
    while (std::getline(stream, line)) {
        // Taking empty lines first also keeps line.front() below valid, since it needs at least
        // one character.
        if (line.empty()) {
            finish();
        } else if (line.rfind("#,", 0) == 0) {
            // Flag lines stand before the keywords and leave `field` null. The "or" keeps the flag
            // if a second such line does not repeat it.
            entry.csharpFormat = entry.csharpFormat || line.find("csharp-format") != std::string::npos;
        } else if (line.rfind("msgctxt ", 0) == 0) {
            field = &entry.context;
            *field += Unquote(line);
        } else if (line.rfind("msgid ", 0) == 0) {
            field = &entry.id;
            *field += Unquote(line);
        } else if (line.rfind("msgstr ", 0) == 0) {
            field = &entry.text;
            *field += Unquote(line);
        } else if (line.front() == '"' && field) {
            *field += Unquote(line);
        }
    }
    // The last entry may end with the file instead of a blank line.
    finish();
    return entries;
}

// Sorted, because a translation may reorder them: "{1} before {0}" and "{0} before {1}" give the
// same list. Repeats are kept, so one dropped or doubled placeholder still shows.
std::vector<std::string> Placeholders(const std::string& text)
{
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::vector<std::string> found(std::sregex_token_iterator(text.begin(), text.end(), placeholder), std::sregex_token_iterator());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

// Each shipped catalog, as the build compiled it, holds every translated entry
// of its PO file under the entry's term key, placeholders intact.
TEST(MoCatalogTest, CompiledCatalogsHoldEveryEntryOfTheirPoFile)
{
    for (std::string code : {"es", "en", "de", "it", "fr", "pt"}) {
        SCOPED_TRACE(code);
        auto po = Platform::Resources::FindFile("Localization/" + code + ".po");
        auto mo = Platform::Resources::FindFile("Localization/" + code + ".mo");
        ASSERT_TRUE(po && mo) << "the catalogs are built by the story_catalogs target";
        auto catalog = MoCatalog::Load(*mo);
        ASSERT_TRUE(catalog);

        std::size_t translated = 0;
        std::size_t formatted = 0;
        for (auto& entry : ReadPo(*po)) {
            if (entry.context.empty() && entry.id.empty()) {
                // The PO header has neither context nor id. Its text is metadata and must not come
                // back as the text for an empty key.
                EXPECT_EQ(catalog->Find(""), nullptr) << "the header is no term";
                continue;
            }
            SCOPED_TRACE(entry.context);
            ASSERT_FALSE(entry.context.empty()) << "every interface text has a term key";
            const std::string* text = catalog->Find(entry.context);
            if (entry.text.empty()) {
                // An untranslated entry must be absent, not an empty string, so that a caller can
                // tell it is missing and fall back.
                EXPECT_EQ(text, nullptr);
                continue;
            }
            ++translated;
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, entry.text);
            if (code == "en") {
                EXPECT_EQ(*text, entry.id) << "English is the source text";
            }
            if (entry.csharpFormat) {
                ++formatted;
                // Two empty lists would be equal, so this first makes sure there is something to
                // compare.
                EXPECT_FALSE(Placeholders(*text).empty());
                EXPECT_EQ(Placeholders(*text), Placeholders(entry.id));
            }
        }
        // Had ReadPo found nothing, the loop would have passed without a check; these two counts
        // rule that out.
        EXPECT_GT(translated, 0u);
        EXPECT_GT(formatted, 0u);
        // The loop shows that the PO entries are in the catalog; the equal size shows that the
        // catalog holds nothing more.
        EXPECT_EQ(catalog->Size(), translated);
    }
}

TEST(MoCatalogTest, ReadsBothByteOrdersAndKeysByContext)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after \0, where a plain literal would end as a C string. In
    // "apples" the singular and plural forms are parted by that NUL.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"greeting\x04" "Hello", "Hola"},
        {"Plain", "Llano"},
        {"apples\x04" "apple\0apples"s, "manzana\0manzanas"s},
        {"untranslated\x04" "Later", ""},
    };
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        Testing::LogCapture log;
        auto catalog = MoCatalog::Parse(Testing::CatalogBytes(entries, bigEndian), "test.mo");
        ASSERT_TRUE(catalog);
        EXPECT_TRUE(log.Errors().empty());
        // "greeting", "Plain" and "apples" count; the header and the untranslated entry do not.
        EXPECT_EQ(catalog->Size(), 3u);
        ASSERT_NE(catalog->Find("greeting"), nullptr);
        EXPECT_EQ(*catalog->Find("greeting"), "Hola");
        EXPECT_EQ(catalog->Find("Hello"), nullptr) << "an entry with a context is found by its context only";
        ASSERT_NE(catalog->Find("Plain"), nullptr);
        // Without a context, the original text itself is the key.
        EXPECT_EQ(*catalog->Find("Plain"), "Llano");
        ASSERT_NE(catalog->Find("apples"), nullptr);
        // Of the two plural forms, the first is kept, up to its NUL.
        EXPECT_EQ(*catalog->Find("apples"), "manzana");
        EXPECT_EQ(catalog->Find("untranslated"), nullptr);
        EXPECT_EQ(catalog->Find(""), nullptr);
    }
}

TEST(MoCatalogTest, RefusesDamagedBytesWithOneError)
{
    const std::string good = Testing::CatalogBytes({{"", "header"}, {"key\x04" "Text", "Texto"}, {"other\x04" "More", "Más"}});
    // Proves the undamaged bytes are accepted, so each refusal below comes from the one changed
    // word.
    ASSERT_TRUE(MoCatalog::Parse(good, "good.mo"));
    // Word offsets: 8 count, 12 originals table, 16 translations table; the
    // table entries start at 28 (length, offset).
    struct Damage {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Several values catch sums done in 32 bits: 0x20000000 entries of 8 bytes wrap to 0, and
    // 0xfffffff8 plus the 24 bytes of a table wraps to 16. A translations table 8 bytes before the
    // end has room for one entry of three. The last case cuts "key\x04Text" from 8 bytes to 5, so
    // that an "e" stands where the NUL should be.
    const Damage damages[] = {
        {"wrong magic number", 0, 0x12345678},
        {"unknown major revision", 4, 0x00020000},
        {"count beyond the file", 8, 0x20000000},
        {"count that overflows 32 bits", 8, 0xffffffff},
        {"originals table past the end", 12, 0xfffffff8},
        {"translations table past the end", 16, static_cast<std::uint32_t>(good.size()) - 8},
        {"string length past the end", 28 + 8, 0xffffffff},
        {"string offset past the end", 28 + 8 + 4, 0xffffffff},
        {"string offset into the last byte", 28 + 8 + 4, static_cast<std::uint32_t>(good.size()) - 1},
        {"string that loses its NUL", 28 + 8, 5},
    };
    for (auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = good;
        Testing::PutWord(bytes, damage.offset, damage.value, false);
        Testing::LogCapture log;
        EXPECT_FALSE(MoCatalog::Parse(bytes, "damaged.mo"));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.HasError("damaged.mo"));
    }
}

TEST(MoCatalogTest, RefusesEveryTruncationOfARealCatalog)
{
    auto mo = Platform::Resources::FindFile("Localization/en.mo");
    ASSERT_TRUE(mo);
    std::ifstream stream(*mo, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(MoCatalog::Parse(bytes, "en.mo"));
    // Runs from no bytes to one short of the whole, where just the final NUL is gone. ASSERT stops
    // at the first failure instead of reporting thousands of them.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Testing::LogCapture log;
        ASSERT_FALSE(MoCatalog::Parse(std::string_view(bytes).substr(0, length), "en.mo")) << "kept at " << length << " bytes";
        ASSERT_EQ(log.Errors().size(), 1u) << length;
    }
}

TEST(MoCatalogTest, EntriesThatShareBytesAreRefusedWithOneShortError)
{
    // Every entry points at one 64 KB string: a small file that would fill the
    // memory with copies and the log with the same long key.
    constexpr std::uint32_t count = 20'000;
    constexpr std::uint32_t length = 65536;
    const std::uint32_t stringAt = 28 + 2 * 8 * count;
    std::string damaged(stringAt, '\0');
    Testing::PutWord(damaged, 0, 0x950412de, false);
    Testing::PutWord(damaged, 8, count, false);
    Testing::PutWord(damaged, 12, 28, false);
    Testing::PutWord(damaged, 16, 28 + 8 * count, false);
    // The tables lie next to each other, so one loop fills both: the first 20,000 rows are the
    // originals, the rest the translations.
    for (std::uint32_t i = 0; i < 2 * count; ++i) {
        Testing::PutWord(damaged, 28 + 8 * i, length, false);
        Testing::PutWord(damaged, 28 + 8 * i + 4, stringAt, false);
    }
    // The string ends properly and lies inside the file, so the sharing is what remains to be
    // refused.
    damaged += std::string(length, 'k') + '\0';

    Testing::LogCapture log;
    EXPECT_FALSE(MoCatalog::Parse(damaged, "shared.mo"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError("share bytes"));
    // The bound shows that the 65,536-byte key is not written out in the message.
    EXPECT_LT(log.Errors()[0].size(), 300u);
}

TEST(MoCatalogTest, RepeatedKeysAreNamedAFewTimesThenCounted)
{
    std::vector<std::pair<std::string, std::string>> entries = {{"", "header"}};
    for (int i = 0; i < 50; ++i) {
        // The key is the part before \x04, so the 50 entries share one key though their originals
        // differ.
        entries.emplace_back(std::string(5000, 'k') + "\x04" + std::to_string(i), "text " + std::to_string(i));
    }
    Testing::LogCapture log;
    auto catalog = MoCatalog::Parse(Testing::CatalogBytes(entries), "twice.mo");
    ASSERT_TRUE(catalog);
    ASSERT_NE(catalog->Find(std::string(5000, 'k')), nullptr);
    // The first entry wins, and repeats do not make the catalog unusable.
    EXPECT_EQ(*catalog->Find(std::string(5000, 'k')), "text 0");
    // 50 entries make 49 repeats: three are named in an error each, and a fourth error counts the
    // other 46.
    ASSERT_EQ(log.Errors().size(), 4u);
    EXPECT_TRUE(log.HasError("(5000 bytes in all)"));
    EXPECT_LT(log.Errors()[0].size(), 300u);
    EXPECT_TRUE(log.HasError("repeats 46 more term keys"));
}

TEST(MoCatalogTest, MissingFileIsAnError)
{
    Testing::TemporaryFolder folder;
    Testing::LogCapture log;
    // The folder exists but the file does not; the error must name the file that was asked for.
    EXPECT_FALSE(MoCatalog::Load(folder.Path() / "none.mo"));
    EXPECT_TRUE(log.HasError("none.mo"));
}
