#include "content/Utf8Validator.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace trainer::text {
namespace {

// What a byte can be in well-formed UTF-8 (the Unicode Standard, table 3-7).
enum ByteClass : unsigned char {
    kAscii,          // 00..7F
    kTail80To8F,     // continuation bytes, in three ranges that some
    kTail90To9F,     // leading bytes restrict
    kTailA0ToBF,
    kLead2,          // C2..DF
    kLeadE0,         // E0: the next byte is A0..BF
    kLead3,          // E1..EC, EE..EF
    kLeadED,         // ED: the next byte is 80..9F
    kLeadF0,         // F0: the next byte is 90..BF
    kLead4,          // F1..F3
    kLeadF4,         // F4: the next byte is 80..8F
    kNever,          // C0, C1, F5..FF
    kByteClasses,
};

// Where a sequence stands (kWhole must stay 0, the first state): whole, or waiting for continuation bytes of
// some ranges, or broken for good.
enum State : unsigned char {
    kWhole,
    kOneTail,
    kTwoTails,
    kThreeTails,
    kAfterE0,
    kAfterED,
    kAfterF0,
    kAfterF4,
    kBroken,
    kStates,
};

constexpr std::array<ByteClass, 256> makeClasses()
{
    std::array<ByteClass, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        ByteClass c = kNever;
        if (b < 0x80)
            c = kAscii;
        else if (b < 0x90)
            c = kTail80To8F;
        else if (b < 0xA0)
            c = kTail90To9F;
        else if (b < 0xC0)
            c = kTailA0ToBF;
        else if (b >= 0xC2 && b <= 0xDF)
            c = kLead2;
        else if (b == 0xE0)
            c = kLeadE0;
        else if (b == 0xED)
            c = kLeadED;
        else if (b >= 0xE1 && b <= 0xEF)
            c = kLead3;
        else if (b == 0xF0)
            c = kLeadF0;
        else if (b >= 0xF1 && b <= 0xF3)
            c = kLead4;
        else if (b == 0xF4)
            c = kLeadF4;
        classes[static_cast<std::size_t>(b)] = c;
    }
    return classes;
}

using Transitions = std::array<std::array<State, kByteClasses>, kStates>;

constexpr Transitions makeTransitions()
{
    Transitions next{};
    for (auto& row : next)
        row.fill(kBroken);
    next[kWhole][kAscii] = kWhole;
    next[kWhole][kLead2] = kOneTail;
    next[kWhole][kLeadE0] = kAfterE0;
    next[kWhole][kLead3] = kTwoTails;
    next[kWhole][kLeadED] = kAfterED;
    next[kWhole][kLeadF0] = kAfterF0;
    next[kWhole][kLead4] = kThreeTails;
    next[kWhole][kLeadF4] = kAfterF4;
    for (const ByteClass tail : {kTail80To8F, kTail90To9F, kTailA0ToBF}) {
        next[kOneTail][tail] = kWhole;
        next[kTwoTails][tail] = kOneTail;
        next[kThreeTails][tail] = kTwoTails;
    }
    next[kAfterE0][kTailA0ToBF] = kOneTail;
    next[kAfterED][kTail80To8F] = kOneTail;
    next[kAfterED][kTail90To9F] = kOneTail;
    next[kAfterF0][kTail90To9F] = kTwoTails;
    next[kAfterF0][kTailA0ToBF] = kTwoTails;
    next[kAfterF4][kTail80To8F] = kTwoTails;
    return next;
}

constexpr std::array<ByteClass, 256> kClasses = makeClasses();
constexpr Transitions kNext = makeTransitions();

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

bool Utf8Validator::add(std::string_view bytes)
{
    auto state = static_cast<State>(state_);
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size && state != kBroken) {
        // Runs of ASCII between whole characters, eight bytes at a time.
        if (state == kWhole) {
            std::uint64_t word = 0;
            while (i + sizeof word <= size) {
                std::memcpy(&word, bytes.data() + i, sizeof word);
                if (word & kHighBits)
                    break;
                i += sizeof word;
            }
            if (i == size)
                break;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        sawNonAscii_ |= b >= 0x80;
        state = kNext[state][kClasses[b]];
        ++i;
    }
    state_ = state;
    return state != kBroken;
}

bool Utf8Validator::complete() const
{
    return state_ == kWhole;
}

}  // namespace trainer::text
