/*
 * Gathers one part of an item line from its pieces, counting characters up to the limit in
 * characters_. Once cut_ is set, the kept text no longer changes and later bytes are lost or, on
 * request, decoded into lost_.
 */
#include "content/ItemPart.h"

#include "content/Records.h"
#include "content/TextCodec.h"

#include <algorithm>
#include <utility>

namespace trainer {
namespace {

bool continuesCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void ItemPart::clear()
{
    keptCopy_.clear();
    kept_ = {};
    lost_.clear();
    lostUndecodable_.clear();
    characters_ = 0;
    cut_ = false;
}

void ItemPart::add(std::string_view bytes, TextDecoding decoding, bool keepLost, bool whole)
{
    std::size_t keep = 0;
    if (!cut_) {
        if (decoding == TextDecoding::Utf8) {
            // Bytes that continue the last character of earlier pieces
            // belong to it.
            while (keep < bytes.size() && continuesCharacter(bytes[keep]))
                ++keep;
            const std::string_view rest = bytes.substr(keep);
            const std::size_t more = text::utf8PrefixLength(rest, kShortTextLength - characters_);
            characters_ += text::utf8Length(rest.substr(0, more));
            keep += more;
        } else {
            // Here a byte is a character: with room for 10, a piece of 15 bytes keeps 10 and sets
            // cut_.
            keep = std::min(bytes.size(), kShortTextLength - characters_);
            characters_ += keep;
        }
        cut_ = keep < bytes.size();
        if (whole) {
            kept_ = bytes.substr(0, keep);
        } else {
            keptCopy_.append(bytes.substr(0, keep));
            kept_ = keptCopy_;
        }
    }
    // For pieces after the cut `keep` is still 0, so they go to lost_ entirely.
    if (cut_ && keepLost) {
        if (decoding == TextDecoding::Windows1251)
            text::appendWindows1251(lost_, bytes.substr(keep), &lostUndecodable_);
        else
            lost_.append(bytes.substr(keep));
    }
}

bool ItemPart::hasUndecodable() const
{
    // The kept bytes are still raw and can be checked now; the lost ones are already decoded, so
    // theirs were noted in add.
    return !lostUndecodable_.empty() || text::hasUndecodableWindows1251(kept_);
}

std::string ItemPart::text(TextDecoding decoding) const
{
    return decoding == TextDecoding::Windows1251 ? text::decodeWindows1251(kept_) : std::string(kept_);
}

std::string ItemPart::takeLost()
{
    return std::exchange(lost_, {});
}

}  // namespace trainer
