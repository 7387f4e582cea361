#include "content/TextCodec.h"

#include "content/Utf8Validator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <iconv.h>
#include <stdexcept>

namespace trainer::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 if there
// is none; the decoded character goes to `c`.
std::size_t decodeOne(std::string_view s, char32_t& c)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// The code page as a table, built once with iconv. Bytes iconv cannot
// convert map to U+FFFD.
const std::array<char32_t, 256>& windows1251Table()
{
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1251");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert from WINDOWS-1251");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0) {
                t[b] = kReplacement;
            } else {
                t[b] = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8
                       | static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
            }
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

// Every character of the code page takes at most this many bytes in UTF-8.
constexpr std::size_t kMaxWindows1251Utf8Length = 3;

// The UTF-8 form of every byte of the code page: its bytes packed into the
// first bytes of a word, its length, and whether the code page leaves the
// byte undefined.
struct Windows1251Utf8 {
    std::array<std::uint32_t, 256> bytes{};
    std::array<unsigned char, 256> length{};
    std::array<bool, 256> undecodable{};
};

Windows1251Utf8 makeWindows1251Utf8()
{
    Windows1251Utf8 t;
    const auto& codes = windows1251Table();
    for (std::size_t b = 0; b < codes.size(); ++b) {
        std::string utf8;
        appendUtf8(utf8, codes[b]);
        if (utf8.size() > kMaxWindows1251Utf8Length)
            throw std::runtime_error("WINDOWS-1251 character too long in UTF-8");
        std::memcpy(&t.bytes[b], utf8.data(), utf8.size());
        t.length[b] = static_cast<unsigned char>(utf8.size());
        t.undecodable[b] = codes[b] == kReplacement;
    }
    return t;
}

// Built once; small enough to be inlined where every item is decoded.
inline const Windows1251Utf8& windows1251Utf8()
{
    static const Windows1251Utf8 table = makeWindows1251Utf8();
    return table;
}

// Bytes decoded at a time, into a buffer on the stack.
constexpr std::size_t kDecodeChunk = 256;
// Room for a chunk's characters and a whole table entry after the last one.
using DecodeBuffer = std::array<char, kDecodeChunk * kMaxWindows1251Utf8Length + sizeof(std::uint32_t)>;

// Decodes bytes[start, stop), at most kDecodeChunk of them, into `out` and
// returns where the decoded text ends. Appends the offsets of undecodable
// bytes to `undecodable` when given.
char* decodeChunk(const Windows1251Utf8& table, std::string_view bytes, std::size_t start, std::size_t stop,
                  char* out, std::vector<std::size_t>* undecodable)
{
    bool anyUndecodable = false;
    for (std::size_t i = start; i < stop; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        std::memcpy(out, &table.bytes[b], sizeof(std::uint32_t));
        out += table.length[b];
        anyUndecodable |= table.undecodable[b];
    }
    if (anyUndecodable && undecodable) {
        for (std::size_t i = start; i < stop; ++i) {
            if (table.undecodable[static_cast<unsigned char>(bytes[i])])
                undecodable->push_back(i);
        }
    }
    return out;
}

}  // namespace

std::string decodeWindows1251(std::string_view bytes, std::vector<std::size_t>* undecodable)
{
    DecodeBuffer buffer;
    if (bytes.size() <= kDecodeChunk)
        return std::string(buffer.data(),
                           decodeChunk(windows1251Utf8(), bytes, 0, bytes.size(), buffer.data(), undecodable));
    std::string out;
    appendWindows1251(out, bytes, undecodable);
    return out;
}

void appendWindows1251(std::string& out, std::string_view bytes, std::vector<std::size_t>* undecodable)
{
    const Windows1251Utf8& table = windows1251Utf8();
    DecodeBuffer buffer;
    for (std::size_t start = 0; start < bytes.size(); start += kDecodeChunk) {
        const std::size_t stop = std::min(bytes.size(), start + kDecodeChunk);
        out.append(buffer.data(), decodeChunk(table, bytes, start, stop, buffer.data(), undecodable));
    }
}

bool decodesTo(std::string_view bytes, std::string_view utf8)
{
    const Windows1251Utf8& table = windows1251Utf8();
    std::size_t at = 0;
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        const std::size_t length = table.length[b];
        if (utf8.size() - at < length || std::memcmp(utf8.data() + at, &table.bytes[b], length) != 0)
            return false;
        at += length;
    }
    return at == utf8.size();
}

bool hasUndecodableWindows1251(std::string_view bytes)
{
    const Windows1251Utf8& table = windows1251Utf8();
    return std::any_of(bytes.begin(), bytes.end(),
                       [&](char c) { return table.undecodable[static_cast<unsigned char>(c)]; });
}

// The byte of each character of the code page above ASCII, by its code,
// up to the highest of them; 0 for a character the code page lacks.
const std::vector<unsigned char>& windows1251Bytes()
{
    static const std::vector<unsigned char> bytes = [] {
        const auto& codes = windows1251Table();
        std::vector<unsigned char> t;
        for (std::size_t b = 0x80; b < codes.size(); ++b) {
            if (codes[b] == kReplacement)
                continue;
            if (codes[b] >= t.size())
                t.resize(codes[b] + 1);
            t[codes[b]] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return bytes;
}

std::optional<std::string> encodeWindows1251(std::string_view utf8)
{
    const auto& bytes = windows1251Bytes();
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        const std::size_t length = decodeOne(utf8, c);
        if (length == 0)
            return std::nullopt;
        utf8.remove_prefix(length);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (c >= bytes.size() || bytes[c] == 0)
            return std::nullopt;
        out += static_cast<char>(bytes[c]);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes)
{
    Utf8Validator validator;
    return validator.add(bytes) && validator.complete();
}

std::size_t utf8PrefixLength(std::string_view utf8, std::size_t characters)
{
    std::size_t position = 0;
    for (std::size_t n = 0; n < characters && position < utf8.size(); ++n) {
        ++position;
        while (position < utf8.size() && (static_cast<unsigned char>(utf8[position]) & 0xC0) == 0x80)
            ++position;
    }
    return position;
}

std::size_t utf8Length(std::string_view utf8)
{
    std::size_t count = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string foldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        std::size_t length = decodeOne(utf8, c);
        if (length == 0) {
            c = kReplacement;
            length = 1;
        }
        utf8.remove_prefix(length);
        if (c >= U'A' && c <= U'Z')
            c += 0x20;
        else if (c >= 0x0410 && c <= 0x042F)  // А..Я
            c += 0x20;
        else if (c >= 0x0400 && c <= 0x040F)  // Ѐ..Џ, Ё among them
            c += 0x50;
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace trainer::text
