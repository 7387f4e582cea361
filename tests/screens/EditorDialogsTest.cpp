// The quiz editor's file dialogs through their widgets: a folder typed is
// made, each kind opens where the last of its kind closed, a picture is
// previewed, and a new quiz is saved with no question of its format.

#include "NamedChild.h"
#include "QuizFolder.h"
#include "TemporaryHome.h"
#include "TrainerWindows.h"
#include "content/TextCodec.h"
#include "screens/EditorFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace trainer;
using namespace trainer::testing;

namespace {

// A file that cannot be opened gives an empty array, so a check for expected content fails instead
// of passing unnoticed.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening a file does not make its folders, so these are made first. A short write counts as a
// failure, and qFatal ends the whole run, as no test could go on without its input.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Types `name` into the dialog's file name field and presses Enter.
void typeAndEnter(QFileDialog& dialog, const QString& name)
{
    auto* field = child<QLineEdit>(dialog, "fileNameEdit");
    field->setFocus();
    // With everything selected, the first character typed replaces whatever name the field already
    // holds.
    field->selectAll();
    // The text given with each event is what enters the field, so Cyrillic letters work under any
    // keyboard layout; the key code only accompanies it.
    for (const QChar character : name)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
    // The name is confirmed the way a user does it, so the dialog's own handling of the name runs,
    // not a direct call to accept().
    QTest::keyClick(field, Qt::Key_Return);
}

// Tells where a dialog of this kind would open when it is given no starting folder. The dialog is
// only asked, never shown.
QString directoryOf(EditorFileDialog::Kind kind)
{
    EditorFileDialog dialog(kind, nullptr);
    return dialog.directory().absolutePath();
}

// Answers every modal dialog that opens while `run` goes: the editor's
// folder dialog with `answer`, any other by closing it, its class noted in
// `others`.
template <typename Run>
void answeringDialogs(const std::function<void(EditorFileDialog&)>& answer, QStringList& others, Run run)
{
    // A modal dialog can hold up `run` in an event loop of its own. A timer still fires inside
    // that loop, so the answers come from here. It is a local object and stops on return, before
    // the captured references end.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing is open yet: the next tick, 20 ms later, looks again.
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<EditorFileDialog*>(modal)) {
            answer(*dialog);
        } else {
            // Noting the class lets the caller fail on an unexpected dialog, and closing it keeps
            // `run` from waiting forever.
            others << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    // Started before `run`, which may not return until a dialog has been answered.
    timer.start();
    run();
}

}  // namespace

// Each test makes a TemporaryHome of its own, before its dialogs and windows, so that it outlives
// them.
class EditorDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void aQuizFolderTypedIsMadeWhenItIsNotThere_data();
    void aQuizFolderTypedIsMadeWhenItIsNotThere();
    void eachKindOpensWhereTheLastOfItsKindClosed();
    void aPictureIsPreviewedAndAFileThatIsNoneSaysSo();
    void aNewQuizIsSavedInTheFormatItsFolderDialogShows_data();
    void aNewQuizIsSavedInTheFormatItsFolderDialogShows();
};

void EditorDialogsTest::aQuizFolderTypedIsMadeWhenItIsNotThere_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("there");
    QTest::newRow("a new folder") << QStringLiteral("Новая викторина") << false;
    // Two levels are missing at once, so both 5 класс and Дроби have to be made.
    QTest::newRow("a new folder in a new folder") << QStringLiteral("5 класс/Дроби") << false;
    QTest::newRow("a folder that is there") << QStringLiteral("Старая") << true;
}

void EditorDialogsTest::aQuizFolderTypedIsMadeWhenItIsNotThere()
{
    QFETCH(QString, typed);
    QFETCH(bool, there);
    TemporaryHome home;
    const QString folder = home.path() + QLatin1Char('/') + typed;
    if (there)
        QVERIFY(QDir().mkpath(folder));

    // The last argument is the folder the dialog starts in, which the typed name is relative to.
    EditorFileDialog dialog(EditorFileDialog::Kind::QuizFolder, nullptr, home.path());
    // open() returns at once and leaves the test free to type; exec() would wait here until the
    // dialog closed.
    dialog.open();
    typeAndEnter(dialog, typed);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(folder).isDir());
    // The dialog gives back an absolute path, although only a relative name was typed.
    QCOMPARE(dialog.chosen(), QFileInfo(folder).absoluteFilePath());
}

void EditorDialogsTest::eachKindOpensWhereTheLastOfItsKindClosed()
{
    TemporaryHome home;
    // One byte is no real picture, but choosing a file here needs only that it exists.
    writeFile(home.path() + QStringLiteral("/картинки/a.png"), QByteArray("x"));
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/таблицы")));
    // Nothing is remembered yet, so the dialog falls back to the home folder.
    QCOMPARE(directoryOf(EditorFileDialog::Kind::Picture), home.path());

    // A file chosen: the next dialog of its kind opens in its folder.
    {
        EditorFileDialog dialog(EditorFileDialog::Kind::Picture, nullptr);
        dialog.open();
        dialog.setDirectory(home.path() + QStringLiteral("/картинки"));
        typeAndEnter(dialog, QStringLiteral("a.png"));
        QCOMPARE(dialog.chosen(), home.path() + QStringLiteral("/картинки/a.png"));
    }
    // A dialog cancelled: where it was.
    {
        EditorFileDialog dialog(EditorFileDialog::Kind::Table, nullptr);
        dialog.open();
        dialog.setDirectory(home.path() + QStringLiteral("/таблицы"));
        // Cancelling also leaves its mark: the folder shown at that moment is the one expected
        // below, though nothing was chosen.
        dialog.reject();
    }
    // A folder chosen: beside it.
    {
        // Typing Викторина here makes таблицы/Викторина. What is remembered is the folder around
        // it, таблицы, so that the next quiz lands next to this one and not inside it.
        EditorFileDialog dialog(EditorFileDialog::Kind::QuizFolder, nullptr, home.path() + QStringLiteral("/таблицы"));
        dialog.open();
        typeAndEnter(dialog, QStringLiteral("Викторина"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Two dialogs of other kinds have closed since the picture was chosen, so this also shows that
    // they did not overwrite its folder.
    QCOMPARE(directoryOf(EditorFileDialog::Kind::Picture), home.path() + QStringLiteral("/картинки"));
    QCOMPARE(directoryOf(EditorFileDialog::Kind::Table), home.path() + QStringLiteral("/таблицы"));
    QCOMPARE(directoryOf(EditorFileDialog::Kind::QuizFolder), home.path() + QStringLiteral("/таблицы"));
    // Kept in the user's settings, one line for each kind.
    const QByteArray settings = fileBytes(QuizMemory().file());
    QVERIFY2(settings.contains("[folders]\n"), settings.constData());
    QVERIFY2(settings.contains("pictures="), settings.constData());

    // A remembered folder that has gone: the home folder.
    QVERIFY(QDir(home.path() + QStringLiteral("/картинки")).removeRecursively());
    QCOMPARE(directoryOf(EditorFileDialog::Kind::Picture), home.path());
}

void EditorDialogsTest::aPictureIsPreviewedAndAFileThatIsNoneSaysSo()
{
    TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/картинки");
    QVERIFY(QDir().mkpath(folder));
    // Twice as wide as it is high and smaller than the preview, so it has to be enlarged: at 230
    // wide its height is 230 * 40 / 80 = 115.
    QImage wide(80, 40, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QVERIFY(wide.save(folder + QStringLiteral("/широкая.png")));
    // The name ends in .png, so the dialog lists it as a picture; only reading the content shows
    // that it is none.
    writeFile(folder + QStringLiteral("/текст.png"), QByteArray("не картинка\n"));

    EditorFileDialog dialog(EditorFileDialog::Kind::Picture, nullptr, folder);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* preview = child<QLabel>(dialog, "picturePreview");
    QVERIFY(preview->isVisible());
    auto* list = child<QListView>(dialog, "listView");
    // The file dialog's model reads the folder in the background, so the count is tried again
    // until both files have arrived. A click before that might find no row.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
    // Finds the row by its displayed name, so the sorting of the list does not matter. By default
    // match() stops at the first hit, so a size of 1 means that the file was found.
    const auto click = [list](const QString& name) {
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name);
        QCOMPARE(found.size(), 1);
        // The rows are drawn on the viewport and visualRect() uses its coordinates, so the click
        // goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.first()).center());
    };

    click(QStringLiteral("широкая.png"));
    const QPixmap shown = preview->pixmap();
    QVERIFY(!shown.isNull());
    // Whole, and as wide as the frame: 2:1 kept.
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(230, 115));
    // width() and height() count device pixels, as the image does, so this is the middle on a
    // scaled screen too.
    QCOMPARE(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

    click(QStringLiteral("текст.png"));
    // The earlier picture must be gone, or the preview would still show it for a file that is no
    // picture.
    QVERIFY(preview->pixmap().isNull());
    QVERIFY2(preview->text().startsWith(QStringLiteral("Не картинка")), qPrintable(preview->text()));
}

void EditorDialogsTest::aNewQuizIsSavedInTheFormatItsFolderDialogShows_data()
{
    QTest::addColumn<QString>("action");
    // Left empty, the dialog's own choice stays as it is.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start");
    // Every character fits Windows-1251: its bytes, and CR LF.
    QTest::newRow("saved as the program chooses")
        << QStringLiteral("saveAction") << QString()
        << QByteArray::fromStdString(text::encodeWindows1251("Тема 1").value() + "\r\n");
    // This text would fit Windows-1251 as well, so the row shows that the chosen format wins over
    // the automatic one.
    QTest::newRow("saved as another format chosen")
        << QStringLiteral("saveAsAction") << QStringLiteral("UTF-8, концы строк LF") << QByteArray("Тема 1\n");
}

void EditorDialogsTest::aNewQuizIsSavedInTheFormatItsFolderDialogShows()
{
    QFETCH(QString, action);
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    TemporaryHome home;
    TrainerWindows windows(TrainerProgram::StartInEditor{std::nullopt});
    windows.program.show();
    QWidget* editor = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("quizEditor") && window->isVisible())
            editor = window;
    QVERIFY(editor);
    // No name is typed, so the Тема 1 that the rows expect is one the editor gives by itself.
    QTest::mouseClick(child<QPushButton>(*editor, "addTopicButton"), Qt::LeftButton);

    QStringList others;
    QString offered;
    answeringDialogs(
        [&](EditorFileDialog& dialog) {
            auto* formats = child<QComboBox>(dialog, "choices");
            // Read before another format is picked, so it holds the first offer in both rows.
            offered = formats->currentText();
            if (!format.isEmpty())
                formats->setCurrentIndex(formats->findText(format));
            // Typed last, because Enter closes the dialog and the format must be set by then.
            typeAndEnter(dialog, QStringLiteral("Новая"));
        },
        others, [&] { child<QAction>(*editor, qPrintable(action))->trigger(); });
    // One dialog, no question after it.
    QVERIFY2(others.isEmpty(), qPrintable(others.join(u' ')));
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join(u'\n')));
    QVERIFY2(offered.startsWith(QStringLiteral("Как выберет программа")), qPrintable(offered));
    // The dialog was given only the name Новая, so the new folder is expected directly in the home
    // folder.
    const QByteArray saved = fileBytes(home.path() + QStringLiteral("/Новая/1.txt"));
    // Compared byte by byte, since the same words differ between the two encodings; shown as hex
    // because the bytes may not be readable text.
    QVERIFY2(saved.startsWith(start), saved.toHex().constData());
    // `start` covers only the first line. This extends the check to the whole file: in the LF row
    // no CR may appear anywhere.
    QCOMPARE(saved.contains('\r'), start.contains('\r'));
}

QTEST_MAIN(EditorDialogsTest)
#include "EditorDialogsTest.moc"
