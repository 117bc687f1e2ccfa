/*
 * Sets the default locale before loading the translation, so French dates and numbers stay even
 * when the load fails.
 */
#include "platform/forms/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace forms
{

bool installFrenchTranslation()
{
    static QTranslator* installed = nullptr;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(
            QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Remembered only after success: a later call skips the load, while a failed one is tried
    // again.
    installed = translator;
    return true;
}

} // namespace forms
