#include "content/PictureFileName.h"

#include "content/TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace trainer {
namespace {

// Characters a name may hold at most, before its extension.
constexpr std::size_t kMostStemCharacters = 64;
constexpr std::string_view kForbidden = "<>:\"/\\|?*";
constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};

// The length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return 2;
}

bool isDeviceName(std::string_view stem)
{
    std::string lower(stem);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find(kDevices.begin(), kDevices.end(), lower) != kDevices.end())
        return true;
    return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '1'
           && lower[3] <= '9';
}

}  // namespace

std::string safePictureFileName(std::string_view utf8)
{
    std::string name;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        i += length;
        const bool forbidden = length == 1
                                   ? (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F
                                      || kForbidden.find(character[0]) != std::string_view::npos)
                                   : !text::encodeWindows1251(character).has_value();
        name += forbidden ? std::string_view("_") : character;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();

    // A name that starts with its only dot is an extension alone.
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        dot = name.size();
    std::string stem = name.substr(0, dot);
    const std::string extension = name.substr(dot);
    if (text::utf8Length(stem) > kMostStemCharacters)
        stem.resize(text::utf8PrefixLength(stem, kMostStemCharacters));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.'))
        stem.pop_back();
    if (stem.empty())
        stem = "картинка";
    // Windows takes a device name before the first dot as that device,
    // whatever extensions follow: "nul.tar.gz" is NUL.
    std::string safe = stem + extension;
    if (isDeviceName(std::string_view(safe).substr(0, safe.find('.'))))
        safe.insert(safe.begin(), '_');
    return safe;
}

std::string numberedFileName(std::string_view name, int n)
{
    std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos)
        dot = name.size();
    return std::string(name.substr(0, dot)) + " (" + std::to_string(n) + ")" + std::string(name.substr(dot));
}

}  // namespace trainer
