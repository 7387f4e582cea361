/*
 * Builds the id from four 32-bit draws of std::random_device, each giving eight hex digits, lowest
 * four bits first.
 */
#include "classroom/AttemptRecord.h"

#include <random>

namespace trainer {

std::string newAttemptId()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4)
            id += kHex[bits & 0xF];
    }
    return id;
}

}  // namespace trainer
