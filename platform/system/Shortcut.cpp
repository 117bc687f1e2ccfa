/*
 * Builds the text of a desktop entry from the shortcut's fields and writes it to disk. save()
 * settles the file's path first, takes the displayed name from that path, then has entry()
 * assemble the lines. The command goes through two layers: execArgument() quotes each word, then
 * escaped() protects the finished value.
 */
#include "platform/system/Shortcut.h"

#include "platform/core/Failure.h"
#include "platform/system/Process.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace sys
{
namespace
{

// A value of the entry: backslash, line breaks and tabs escaped.
QString escaped(const QString& value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One argument of the Exec key, quoted as the freedesktop desktop-entry format asks;
// "%" is doubled so that no field code is read into it.
QString execArgument(const QString& word)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : word) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return quoted;
}

} // namespace

QString Shortcut::desktopFilePath(const QString& linkFile)
{
    // The suffix tests ignore case: "Paie.LNK" loses its last four characters and gives
    // "Paie.desktop", while "Paie.txt" gives "Paie.txt.desktop".
    if (linkFile.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return linkFile;
    if (linkFile.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        return linkFile.left(linkFile.size() - 4) + QLatin1String(".desktop");
    return linkFile + QLatin1String(".desktop");
}

QString Shortcut::entry(const QString& name) const
{
    QStringList lines;
    lines << QStringLiteral("[Desktop Entry]");
    // The disk decides at the time of the call: a target that does not exist is no folder, so it
    // gets an application entry.
    const bool folder = QFileInfo(target).isDir();
    lines << (folder ? QStringLiteral("Type=Link") : QStringLiteral("Type=Application"));
    lines << QStringLiteral("Name=") + escaped(name);
    if (!description.isEmpty())
        lines << QStringLiteral("Comment=") + escaped(description);
    if (folder) {
        lines << QStringLiteral("URL=")
                + escaped(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()).toString());
    } else {
        QStringList exec { execArgument(target) };
        for (const QString& word : Process::split(arguments))
            exec << execArgument(word);
        // Escaping must follow the quoting, so a backslash is doubled twice: a\b is quoted as
        // "a\\b" and stored as "a\\\\b". A reader undoes the two layers in reverse.
        lines << QStringLiteral("Exec=") + escaped(exec.join(QLatin1Char(' ')));
        if (!workingFolder.isEmpty())
            lines << QStringLiteral("Path=") + escaped(workingFolder);
        lines << QStringLiteral("Terminal=false");
    }
    if (!iconFile.isEmpty())
        lines << QStringLiteral("Icon=") + escaped(iconFile);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void Shortcut::save(const QString& linkFile) const
{
    if (target.trimmed().isEmpty() || linkFile.trimmed().isEmpty())
        throw core::Failure(QStringLiteral("raccourci sans cible ou sans nom"));
    const QString path = desktopFilePath(linkFile);
    // Only the last suffix is dropped: "Paie 2.1.desktop" is shown as "Paie 2.1".
    const QByteArray bytes = entry(QFileInfo(path).completeBaseName()).toUtf8();
    // The bytes go to a temporary file that takes the final name at commit(), so a failed write
    // leaves an earlier shortcut intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw core::Failure(
            QStringLiteral("%1 : écriture impossible (%2)").arg(path, file.errorString()));
    // Comes after commit(), since a new shortcut has no file under this path before it; the
    // existing permissions are kept and execution added.
    QFile::setPermissions(
        path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace sys
