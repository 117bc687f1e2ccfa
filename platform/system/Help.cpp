/*
 * Opens the program's help document at the place that belongs to a dialog, through the desktop or
 * an opener set by a test. The path and the opener are shared by the whole process, so the file
 * has to be set before help is shown. Showing help checks the file, builds its address and hands
 * it over, and a refusal becomes a core::Failure that says what the user can do.
 */
#include "platform/system/Help.h"

#include "platform/core/Failure.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sys
{
namespace
{

QString& helpFile()
{
    // A static inside a function is built at first use, so it is ready even if called while other
    // globals are being set up.
    static QString path;
    return path;
}

Help::Opener& opener()
{
    static Help::Opener o;
    return o;
}

QString anchor(int context)
{
    return QStringLiteral("contexte-%1").arg(context);
}

// The desktop hands a document to its viewer (a page to the browser) through xdg-open: without
// it, no browser or viewer is there to show the help.
bool viewerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

// Why the help did not show, and where the user finds it.
QString notOpened(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // With xdg-open present the cause is unknown, so the message stays general. Without it, the
    // file's suffix decides which missing viewer is named.
    if (viewerInstalled())
        return QStringLiteral("Le fichier d'aide « %1 » n'a pas pu être ouvert.").arg(shown);
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("L'aide ne peut pas s'afficher : aucun lecteur de documents PDF "
                              "n'est installé sur ce poste.\r\nLe document d'aide est « %1 ».")
            .arg(shown);
    return QStringLiteral("L'aide ne peut pas s'afficher : aucun navigateur n'est installé sur "
                          "ce poste.\r\nLa page d'aide est « %1 ».")
        .arg(shown);
}

} // namespace

void Help::setFile(const QString& path)
{
    helpFile() = path;
}

QString Help::file()
{
    return helpFile();
}

QUrl Help::contextUrl(const QString& file, int context)
{
    // Made absolute because a file address has no current folder to start from.
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (context <= 0)
        return url;
    const QString suffix = QFileInfo(file).suffix().toLower();
    // For context 12, a PDF gets "#nameddest=contexte-12" and an HTML page "#contexte-12". A file
    // of any other type opens at its beginning.
    if (suffix == QLatin1String("pdf"))
        url.setFragment(QStringLiteral("nameddest=") + anchor(context));
    else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        url.setFragment(anchor(context));
    return url;
}

void Help::showContext(int context)
{
    const QString path = helpFile();
    if (path.trimmed().isEmpty())
        throw core::Failure(
            QStringLiteral("Aucun fichier d'aide n'est défini pour cette installation."));
    // A folder of that name is refused as well.
    if (!QFileInfo(path).isFile())
        throw core::Failure(QStringLiteral("Le fichier d'aide « %1 » est introuvable.")
                                .arg(QDir::toNativeSeparators(path)));
    const QUrl url = contextUrl(path, context);
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        throw core::Failure(notOpened(path));
}

void Help::showContents()
{
    showContext(0);
}

void Help::setOpener(Opener o)
{
    // Setting an empty function brings the desktop's viewer back.
    opener() = std::move(o);
}

} // namespace sys
