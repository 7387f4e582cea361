#pragma once

class QCoreApplication;

namespace trainer {

// Loads the toolkit's own texts in Russian (its dialogs' buttons and
// labels, from qtbase_ru.qm in the toolkit's translations folder) into
// `application`, whatever the user's language: the whole interface is
// Russian. Returns false when they are not installed; the toolkit's
// dialogs then speak English.
bool installQtTranslation(QCoreApplication& application);

}  // namespace trainer
