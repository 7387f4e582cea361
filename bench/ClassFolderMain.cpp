// The teacher's view's reading of a results folder, as scripts/bench
// measures it through a network share:
//
//   bench-class-folder make FOLDER COUNT
//       writes COUNT attempt files into FOLDER, as pupils' machines do;
//   bench-class-folder read FOLDER
//       one look at FOLDER by a fresh reader, as the view's first: prints
//       "read MS ATTEMPTS";
//   bench-class-folder list FOLDER
//       one listing of FOLDER (every name, nothing read): prints "list MS";
//   bench-class-folder refresh FOLDER ROUNDS
//       a look that reads every file, then ROUNDS times: one new attempt
//       file written into FOLDER and a look again, which finds it; prints
//       "refresh MS" for each of those looks.
#include "classroom/AttemptFile.h"
#include "classroom/ClassFolderReader.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace trainer;
using Clock = std::chrono::steady_clock;

AttemptRecord attempt(int number)
{
    AttemptRecord record;
    record.id = newAttemptId();
    record.pupil = "Ученик " + std::to_string(number % 30);
    record.className = "7Б";
    record.login = "pupil" + std::to_string(number % 30);
    record.machine = "pc" + std::to_string(number % 15);
    record.quiz = "география";
    record.attempt.topic = "Столицы государств";
    record.attempt.modeName = "Обучение";
    record.attempt.started = std::chrono::system_clock::now();
    record.attempt.ended = record.attempt.started + std::chrono::minutes(3);
    record.attempt.questions = 10;
    record.attempt.errors = static_cast<std::size_t>(number % 4);
    record.attempt.finished = true;
    for (int q = 0; q < 10; ++q)
        record.attempt.asked.push_back({"Страна " + std::to_string(q), "Столица " + std::to_string(q),
                                        {"Столица " + std::to_string(q)}, true});
    return record;
}

void write(const std::filesystem::path& folder, int number)
{
    const AttemptRecord record = attempt(number);
    std::ofstream(folder / attemptFileName(record), std::ios::binary) << attemptFileText(record);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 2 ? argv[1] : "";
    const std::filesystem::path folder = argc > 2 ? argv[2] : "";
    if (mode == "make" && argc == 4) {
        for (int i = 0, count = std::stoi(argv[3]); i < count; ++i)
            write(folder, i);
        return 0;
    }
    if (mode == "read" && argc == 3) {
        const auto start = Clock::now();
        ClassFolderReader reader(folder);
        const FolderLook look = reader.lookAgain();
        std::printf("read %.2f %zu\n", msSince(start), look.newAttempts.size());
        return look.error ? 1 : 0;
    }
    if (mode == "list" && argc == 3) {
        const auto start = Clock::now();
        std::size_t names = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++names;
        std::printf("list %.2f %zu\n", msSince(start), names);
        return 0;
    }
    if (mode == "refresh" && argc == 4) {
        ClassFolderReader reader(folder);
        reader.lookAgain();
        for (int round = 0, rounds = std::stoi(argv[3]); round < rounds; ++round) {
            write(folder, 100000 + round);
            const auto start = Clock::now();
            const FolderLook look = reader.lookAgain();
            std::printf("refresh %.2f\n", msSince(start));
            if (look.newAttempts.size() != 1) {
                std::cerr << "the look found " << look.newAttempts.size() << " new attempts, not one\n";
                return 1;
            }
        }
        return 0;
    }
    std::cerr << "usage: bench-class-folder make FOLDER COUNT | read FOLDER | list FOLDER | refresh FOLDER ROUNDS\n";
    return 2;
}
