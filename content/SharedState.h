#pragma once

#include "content/Records.h"

#include <cstddef>
#include <string>
#include <vector>

namespace trainer {

// The data all three windows work on. The program makes one instance at
// start-up and hands it to the screens and the engine; it lives until the
// program ends.
//
// Counters are plain sizes and never wrap: the 256th attempt gets slot 256
// and a topic of 300 items keeps all of them.
struct SharedState {
    std::vector<tzadanie> topics;  // every topic of the task file, in file order
    std::vector<trez> results;     // slots 1..resultCount; slot 0 never holds a result
    std::size_t resultCount = 0;   // attempts started in this run
    tmas current;                  // working copy of the running attempt's items
    std::size_t itemCount = 0;     // number of items in `current`
    Mode mode = Mode::Training;
    // The folder name of the quiz whose topics `topics` holds; empty while
    // there is none.
    std::string quizFolder;

    // Back to the start-up values: no results, training mode. Topics and
    // the running attempt's items are left as they are.
    void reset();

    // Starts the next result slot and returns its number (resultCount after
    // the increment). Earlier slots keep their records; the new one is empty.
    std::size_t reserveResultSlot();

    // Copies the items of topics[topicIndex] into `current` with every `used`
    // flag cleared and sets itemCount. Expects a valid index.
    void loadCurrent(std::size_t topicIndex);

    // Writes `result` into slot resultCount. Expects a reserved slot.
    void writeResult(trez result);
};

}  // namespace trainer
