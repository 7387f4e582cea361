/*
 * Prints the report as UTF-8, then ends at once, running no destructors or exit handlers.
 */
#include "ExitingReporter.h"

#include <cstdio>
#include <cstdlib>

namespace trainer::bench {

void ExitingReporter::report(const QString& text)
{
    std::fprintf(stderr, "error reported: %s\n", text.toUtf8().constData());
    std::_Exit(1);
}

}  // namespace trainer::bench
