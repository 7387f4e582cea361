#include "screens/TrainerProgram.h"

#include "screens/Navigation.h"

#include <utility>

namespace trainer {

TrainerProgram::TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource)
    : random(std::move(randomSource)), engine(state, *random), Form1(state, engine, reporter, pictures),
      Form2(engine, reporter, pictures), Form3(state)
{
    connectNavigation(Form1, Form2, Form3);
}

void TrainerProgram::show()
{
    Form1.show();
}

}  // namespace trainer
