#include "screens/TrainerProgram.h"

#include "screens/Navigation.h"

#include <utility>

namespace trainer {

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                               const QuizLocation& quiz)
    : random(std::move(randomSource)), engine(state, *random), pictures(quiz.pictureRoot),
      Form1(state, engine, reporter, pictures, quiz), Form2(engine, reporter, pictures), Form3(state, reporter)
{
    connectNavigation(Form1, Form2, Form3);
}

void TrainerProgram::show()
{
    Form1.show();
}

}  // namespace trainer
