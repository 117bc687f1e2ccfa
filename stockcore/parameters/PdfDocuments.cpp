/*
 * Chooses the title and file name of a PDF document, then builds its path from that of the help
 * file.
 */
#include "stockcore/parameters/PdfDocuments.h"

namespace stock
{

DocumentPdf documentPdf(QChar type, bool domaineAlimentaire)
{
    if (type == QLatin1Char('M'))
        return { QStringLiteral("LECTURE DU MANUEL UTILISATEUR AU FORMAT PDF"),
            QStringLiteral("manuel_torvel v3.pdf") };
    // Any letter other than 'M' ends here, not only 'A'.
    return { QStringLiteral("LECTURE DE L'AIDE EN LIGNE AU FORMAT PDF"),
        domaineAlimentaire ? QStringLiteral("torvel stock alimentaire.pdf")
                           : QStringLiteral("torvel_autres_stocks.pdf") };
}

QString cheminDocumentPdf(const QString& fichierAide, const QString& fichier)
{
    if (fichier.contains(QLatin1Char('/')) || fichier.contains(QLatin1Char('\\'))
        || fichier.contains(QStringLiteral("..")))
        return {};
    const qsizetype at = fichierAide.indexOf(QStringLiteral("torvel"), 0, Qt::CaseSensitive);
    if (at < 0)
        return {};
    // For "C:/torvel/aide/x.hlp", `at` is 3 and the first 15 characters, "C:/torvel/aide/", are
    // kept.
    return fichierAide.left(at + 12) + fichier;
}

} // namespace stock
