/*
 * Builds the path of a purchase order's PDF from strings alone: nothing here looks at the disk or
 * creates a folder. The folder is cut out of the help file's path first, then the file name is
 * appended once the folder and both codes have passed their checks. A step that cannot give a
 * sound path answers nothing, and the combined routine passes that answer on.
 */
#include "stockcore/base/PurchaseOrderFiles.h"

#include <QDir>

namespace stock
{

namespace
{

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool safeNamePart(const QString& part)
{
    // Two dots are refused anywhere in the part, so "A..B" fails as well as "..".
    return !part.isEmpty() && !part.contains(u'/') && !part.contains(u'\\')
        && !part.contains(QStringLiteral("..")) && !part.contains(QChar(0));
}

// A folder written as this system writes one: a Windows path ("D:\Applis\torvel\") read
// where "\" is no separator would name a file in the working folder.
bool folderOfThisSystem(const QString& folder)
{
#ifdef Q_OS_WIN
    return QDir::isAbsolutePath(folder);
#else
    return QDir::isAbsolutePath(folder) && !folder.contains(u'\\');
#endif
}

} // namespace

std::optional<QString> dossierFichiersPdf(const QString& ficAide)
{
    static const QString word = QStringLiteral("torvel");
    qsizetype start = 0;
    while (start < ficAide.size()) {
        // In "D:\Applis\torvel\aide.hlp" the components "D:" and "Applis" are passed over and
        // "D:\Applis\torvel\" is returned.
        qsizetype end = start;
        while (end < ficAide.size() && !isSeparator(ficAide[end]))
            ++end;
        // A folder: a component followed by a separator.
        if (end < ficAide.size() && QStringView(ficAide).mid(start, end - start) == word)
            return ficAide.left(end + 1);
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<QString> fichierBonCommande(
    const QString& folder, const QString& uaj, const QString& codeDomaine, qint64 cdeId)
{
    if (folder.isEmpty() || !safeNamePart(uaj) || !safeNamePart(codeDomaine)
        || !folderOfThisSystem(folder))
        return std::nullopt;
    QString path = folder;
    if (!isSeparator(path.back()))
        path += u'/';
    return path + uaj + u'_' + codeDomaine + QStringLiteral("_bc") + QString::number(cdeId)
        + QStringLiteral(".pdf");
}

std::optional<QString> fichierBonCommandeAide(
    const QString& ficAide, const QString& uaj, const QString& codeDomaine, qint64 cdeId)
{
    const std::optional<QString> folder = dossierFichiersPdf(ficAide);
    if (!folder)
        return std::nullopt;
    return fichierBonCommande(*folder, uaj, codeDomaine, cdeId);
}

} // namespace stock
