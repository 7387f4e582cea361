/*
 * Gives each errno value its user-facing text; EACCES and EPERM share one text, so only code()
 * still tells them apart.
 */
#include "content/TaskFile.h"

#include <cerrno>

namespace trainer {
namespace {

std::string errorText(int code)
{
    switch (code) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(code);
    }
}

}  // namespace

TaskFileError::TaskFileError(int code) : std::runtime_error(errorText(code)), code_(code) {}

}  // namespace trainer
