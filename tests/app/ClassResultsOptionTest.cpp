/*
 * Checks that --class-results takes the next argument as its value, leaving a later one to be the
 * quiz, and that a missing or empty value is a misuse.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trainer {
namespace {

TEST(ClassResultsOption, NamesTheResultsFolderAndNeedsOne)
{
    const StartupCommand view = parseStartupCommand({"--class-results", "/srv/klass/итоги"});
    EXPECT_EQ(view.action, StartupCommand::Action::Run);
    EXPECT_EQ(view.classResults, std::optional<std::string>("/srv/klass/итоги"));
    EXPECT_FALSE(view.quiz);

    // The folder is the option's, never taken for the quiz.
    const StartupCommand withQuiz = parseStartupCommand({"--class-results", "итоги", "география"});
    EXPECT_EQ(withQuiz.classResults, std::optional<std::string>("итоги"));
    EXPECT_EQ(withQuiz.quiz, std::optional<std::string>("география"));

    EXPECT_FALSE(parseStartupCommand({"география"}).classResults);
    // Two ways to give no folder: nothing after the option, and an empty string, which is still an
    // argument.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--class-results"},
                                                  std::vector<std::string>{"--class-results", ""}}) {
        const StartupCommand misuse = parseStartupCommand(wrong);
        EXPECT_EQ(misuse.action, StartupCommand::Action::Misuse);
        // The message has to name the option that lacks its value.
        EXPECT_NE(misuse.text.find("--class-results"), std::string::npos) << misuse.text;
    }
}

}  // namespace
}  // namespace trainer
