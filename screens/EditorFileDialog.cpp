/*
 * Builds Qt's own file dialog for one of three kinds of choice, and keeps a remembered folder for
 * each kind. The constructor picks the title, starting folder, filter and mode from the kind, and
 * for pictures adds a preview label fed by currentChanged. accept makes a missing quiz folder and
 * stores the absolute path before the base class closes the dialog. Closing goes through done,
 * which saves the folder that startFolder reads next time.
 */
#include "screens/EditorFileDialog.h"

#include "pictures/PictureLoader.h"
#include "screens/QuizMemory.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include <algorithm>
#include <exception>

namespace trainer {
namespace {

// The size a picture is previewed at: that of a topic picture in the main
// window.
constexpr QSize kPreviewSize(230, 115);

QString title(EditorFileDialog::Kind kind)
{
    switch (kind) {
    case EditorFileDialog::Kind::QuizFolder:
        return QStringLiteral("Папка викторины");
    case EditorFileDialog::Kind::Picture:
        return QStringLiteral("Картинка");
    case EditorFileDialog::Kind::Table:
        return QStringLiteral("Импорт вопросов");
    }
    return {};
}

QString nameFilter(EditorFileDialog::Kind kind)
{
    switch (kind) {
    case EditorFileDialog::Kind::QuizFolder:
        return {};
    case EditorFileDialog::Kind::Picture:
        return QStringLiteral("Картинки (*.bmp *.png *.jpg *.jpeg *.BMP *.PNG *.JPG *.JPEG)");
    case EditorFileDialog::Kind::Table:
        return QStringLiteral("Таблицы (*.csv *.tsv *.txt *.CSV *.TSV *.TXT)");
    }
    return {};
}

// A folder given by the caller wins and is returned unchecked. The remembered one is checked, as
// it may have been removed since it was saved.
QString startFolder(EditorFileDialog::Kind kind, const QString& start)
{
    if (!start.isEmpty())
        return start;
    const std::optional<QString> last = QuizMemory().dialogFolder(EditorFileDialog::kindName(kind));
    if (last && QFileInfo(*last).isDir())
        return *last;
    return QDir::homePath();
}

}  // namespace

// The base class is constructed before kind_, so the helpers here take the parameter, not the
// member.
EditorFileDialog::EditorFileDialog(Kind kind, QWidget* parent, const QString& start)
    : QFileDialog(parent, title(kind), startFolder(kind, start), nameFilter(kind)), kind_(kind)
{
    // The preview and the box of addChoices are put into the grid layout of Qt's own dialog; a
    // native dialog would show neither.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (kind == Kind::QuizFolder) {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        setLabelText(QFileDialog::FileName, QStringLiteral("Папка:"));
    } else {
        setFileMode(QFileDialog::ExistingFile);
    }
    if (kind == Kind::Picture) {
        preview_ = new QLabel(this);
        preview_->setObjectName(QStringLiteral("picturePreview"));
        preview_->setAccessibleName(QStringLiteral("Просмотр картинки"));
        preview_->setFixedSize(kPreviewSize);
        preview_->setAlignment(Qt::AlignCenter);
        preview_->setWordWrap(true);
        preview_->setFrameShape(QFrame::StyledPanel);
        // columnCount is one past the last column, so the preview gets a new column: in a grid
        // with columns 0 to 2 it goes into 3.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(preview_, 1, grid->columnCount(), Qt::AlignTop);
        connect(this, &QFileDialog::currentChanged, this, &EditorFileDialog::showPreview);
        showPreview(QString());
    }
}

// These strings are the keys under which startFolder and done share a folder; changing one loses
// the folder remembered under it.
QString EditorFileDialog::kindName(Kind kind)
{
    switch (kind) {
    case Kind::QuizFolder:
        return QStringLiteral("quizzes");
    case Kind::Picture:
        return QStringLiteral("pictures");
    case Kind::Table:
        return QStringLiteral("tables");
    }
    return {};
}

// Works once: a second call leaves the first box and its choices as they are.
void EditorFileDialog::addChoices(const QString& label, const QStringList& choices)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || choices_)
        return;
    auto* name = new QLabel(label, this);
    choices_ = new QComboBox(this);
    choices_->setObjectName(QStringLiteral("choices"));
    choices_->addItems(choices);
    name->setBuddy(choices_);
    // Read once, before the label is added, because adding it makes the grid grow: with 4 rows
    // both widgets go into row 4, while a second reading would give 5.
    const int row = grid->rowCount();
    grid->addWidget(name, row, 0);
    grid->addWidget(choices_, row, 1);
}

int EditorFileDialog::choice() const
{
    // currentIndex is -1 for a box with no entries, which becomes 0 here.
    return choices_ ? std::max(choices_->currentIndex(), 0) : 0;
}

void EditorFileDialog::accept()
{
    const QStringList selected = selectedFiles();
    if (selected.size() != 1)
        return;
    const QFileInfo entry(selected.constFirst());
    // Done before the base accept, which refuses a directory that does not exist.
    if (kind_ == Kind::QuizFolder && !entry.exists()) {
        // The folder the teacher names is made, with the folders above it.
        if (!QDir().mkpath(entry.absoluteFilePath())) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Папка %1 не создаётся.")
                                     .arg(QDir::toNativeSeparators(entry.absoluteFilePath())));
            return;
        }
    }
    // Set first because the base accept ends in done, which reads it. The base may still keep the
    // dialog open, so the value counts only once the result is Accepted.
    chosen_ = entry.absoluteFilePath();
    QFileDialog::accept();
}

void EditorFileDialog::done(int result)
{
    // A chosen folder's next dialog opens beside it, a chosen file's in its
    // folder, a cancelled dialog where it was.
    const QString closedIn = result == QDialog::Accepted && !chosen_.isEmpty()
                                 ? QFileInfo(chosen_).absolutePath()
                                 : directory().absolutePath();
    QuizMemory().rememberDialogFolder(kindName(kind_), closedIn);
    QFileDialog::done(result);
}

void EditorFileDialog::showPreview(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        preview_->setPixmap(QPixmap());
        preview_->setText(QStringLiteral("Выберите картинку"));
        return;
    }
    // A picture that fails to load becomes a message in the label; an exception must not escape a
    // slot into Qt's event loop.
    try {
        const PictureLoader loader(file.absolutePath().toStdString());
        const QImage picture = loader.load(file.fileName().toStdString());
        // Scaled in device pixels to stay sharp: at ratio 2 the bounds are 460 by 230, and a
        // square picture becomes 230 by 230, shown as 115 by 115.
        QPixmap shown = QPixmap::fromImage(picture.scaled(kPreviewSize * devicePixelRatioF(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
        shown.setDevicePixelRatio(devicePixelRatioF());
        // A QLabel holds either text or a pixmap, so the text is cleared first; the other order
        // would wipe the picture.
        preview_->setText(QString());
        preview_->setPixmap(shown);
    } catch (const std::exception& error) {
        preview_->setPixmap(QPixmap());
        preview_->setText(QStringLiteral("Не картинка: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace trainer
