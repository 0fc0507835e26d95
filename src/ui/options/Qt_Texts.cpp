/*
 * Points Qt's own translator at the chosen language, one named translator per application reused
 * on each call. It returns true when no Qt translation applies, and false when neither folder
 * holds the file.
 */
#include "Qt_Texts.h"

#include "options/Language_List.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vo {

bool Follow_Qt_Texts(const QString& Language_Name) {
    const QString Name = QStringLiteral("Qt_Texts");
    auto* Translator = qApp->findChild<QTranslator*>(Name, Qt::FindDirectChildrenOnly);
    if (!Translator) {
        Translator = new QTranslator(qApp);
        Translator->setObjectName(Name);
    }
    // It is removed first so that an empty locale or a failed load leaves no Qt translation
    // installed, and so that a successful load is installed once.
    QCoreApplication::removeTranslator(Translator);
    const QString Locale = Qt_Locale_Of(Language_Name);
    if (Locale.isEmpty())
        return true;
    // Beside the program where a package brings its own (Windows), else where the system keeps Qt's.
    const QString File = QStringLiteral("qtbase_") + Locale;
    if (!Translator->load(File, QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) &&
        !Translator->load(File, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(Translator);
    return true;
}

} // namespace vo
