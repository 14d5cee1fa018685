// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Persistence/Utf8Repair.h"

namespace Shared::Persistence {

namespace {
// The length of the well-formed character at `at`, or 0.
std::size_t CharacterLength(const std::string& text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte alone, where UTF-8 sets limits that depend on the
    // lead; third and fourth bytes need only the 10xxxxxx form tested in the loop below.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below: a text cut off inside a character could otherwise be read
    // past its end.
    if (at + length > text.size()) {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}
}  // namespace

bool Utf8Repair::Repair(std::string& text)
{
    std::string repaired;
    std::size_t copied = 0;  // text before this is in `repaired` already
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = CharacterLength(text, at);
        if (length > 0) {
            at += length;
            continue;
        }
        repaired.append(text, copied, at - copied);
        repaired += "\xEF\xBF\xBD";
        // Only one byte is skipped, so the bytes after it are judged afresh: E2 82 41 becomes two
        // U+FFFD followed by 'A'.
        ++at;
        copied = at;
    }
    // Each replacement leaves `copied` at 1 or more, so 0 means none was made and `text` stays
    // untouched.
    if (copied == 0) {
        return false;
    }
    repaired.append(text, copied, std::string::npos);
    text = std::move(repaired);
    return true;
}

}  // namespace Shared::Persistence
