#pragma once

#include "content/Records.h"
#include "quiz/PaperTest.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QPushButton;
class QSpinBox;

namespace trainer {

class ErrorReporter;

// «Печать теста»: how many questions of each topic (all by default, none
// to leave a topic out), how many variants, and the seed of the first,
// which the paper shows so that a variant can be printed again. Topics
// whose questions cannot have five different answers are shown, greyed,
// with the reason.
class PaperTestDialog : public QDialog {
    Q_OBJECT

public:
    PaperTestDialog(const std::vector<tzadanie>& topics, QWidget* parent = nullptr);

    std::vector<PaperTopicChoice> choices() const;
    std::size_t variants() const;
    std::uint64_t seed() const;

    QSpinBox* countBox(std::size_t topic) const;
    QSpinBox* variantsBox() const { return variants_; }
    QSpinBox* seedBox() const { return seed_; }

    // Asks for the test and shows its print preview, from which it goes to
    // a printer or a PDF file. A quiz with nothing to print is reported.
    static void askAndPreview(QWidget& parent, const std::string& quizName, const std::vector<tzadanie>& topics,
                              ErrorReporter& reporter);

private:
    void updateOk();

    std::vector<QSpinBox*> counts_;  // per topic; null for a topic that cannot be printed
    QSpinBox* variants_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace trainer
