#pragma once
// The PDF documents of the stock program (user manual, online help) and where they lie.
#include <QChar>
#include <QString>

namespace stock
{

struct DocumentPdf {
    QString titre;
    QString fichier; // file name, blanks and letter case kept
};

// The document of a kind: 'M' the user manual, 'A' the online help (its file depends on the
// domain: the food stock's own, or the one of the other stocks).
DocumentPdf documentPdf(QChar type, bool domaineAlimentaire);

// Where a document lies: in the folder of the help file cut 12 characters after the start of
// the first "torvel" (lower case, case counts) of its path, that is the word and the six
// characters that follow it ("torvel/aide/"). Empty when the path holds no "torvel" or when
// the file name could leave that folder.
QString cheminDocumentPdf(const QString& fichierAide, const QString& fichier);

} // namespace stock
