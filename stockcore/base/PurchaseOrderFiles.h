#pragma once
// Where the purchase orders are written as PDF files: the "torvel" folder of the help file's
// path, and the name of one order's file in it.
#include <QString>

#include <optional>

namespace stock
{

// The folder of the PDF files made from the help file `ficAide` (globale::gFicAide): the
// path up to and including its first folder named exactly "torvel" (case counts), with the
// separator that follows it. Either separator, "/" or "\", is read. Nothing when no folder
// of the path bears that name.
std::optional<QString> dossierFichiersPdf(const QString& ficAide);

// The purchase order file of order `cdeId` in `folder`: the establishment code, "_", the
// domain code, "_bc", the order number and ".pdf". Nothing when `folder` is empty or when
// the establishment or domain code is empty or holds a separator or "..", so that the file
// can never lie outside `folder`; nothing either when `folder` is not an absolute folder of
// this system (a Windows path, with its "\", on Linux).
std::optional<QString> fichierBonCommande(
    const QString& folder, const QString& uaj, const QString& codeDomaine, qint64 cdeId);

// The same in the folder of `ficAide`.
std::optional<QString> fichierBonCommandeAide(
    const QString& ficAide, const QString& uaj, const QString& codeDomaine, qint64 cdeId);

} // namespace stock
