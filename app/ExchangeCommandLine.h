#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trainer {

// What a conversion on the command line asks for; such a command opens no
// window:
//   --export gift|aiken|csv|tsv FOLDER OUT [--seed S]
//   --print-test FOLDER OUT.pdf [--variants N] [--seed S] [--topics "A,B"] [--questions N]
//   --import FILE FOLDER [--languages Q,A]
struct ExchangeCommand {
    enum class Kind { Export, PrintTest, Import };
    enum class Format { Gift, Aiken, Csv, Tsv };

    Kind kind = Kind::Export;
    Format format = Format::Gift;   // Export
    std::string input;              // Export, PrintTest: the quiz; Import: the file
    std::string output;             // the file written; Aiken: a folder; Import: the new quiz's folder
    std::size_t variants = 1;       // PrintTest
    std::optional<std::uint64_t> seed;         // Export, PrintTest
    std::vector<std::string> topics;           // PrintTest: none means every topic
    std::optional<std::size_t> questions;      // PrintTest: per topic; none means all
    std::optional<std::pair<std::size_t, std::size_t>> languages;  // Import: 1-based, question and answer
    // Set when the command line is wrong: what is wrong, in Russian, with
    // the usage, for standard error.
    std::string misuse;
};

// The usage lines of the conversions, for the help.
extern const char* const kExchangeUsage;

// The conversion the arguments after the program's name ask for, or
// nothing when they name none of --export, --print-test and --import.
std::optional<ExchangeCommand> parseExchangeCommand(const std::vector<std::string>& arguments);

}  // namespace trainer
