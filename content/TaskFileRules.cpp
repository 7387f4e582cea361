/*
 * Cuts by characters, not bytes, so a two-byte Cyrillic letter is never split.
 */
#include "content/TaskFileRules.h"

#include "content/Records.h"
#include "content/TextCodec.h"

namespace trainer::taskfile {

std::string_view keptShortText(std::string_view utf8)
{
    return utf8.substr(0, text::utf8PrefixLength(utf8, kShortTextLength));
}

}  // namespace trainer::taskfile
