/*
 * Checks a revenue DBF step by step and turns its first record into the figures handed to the
 * opener. fileRefusal looks only at the path, missingColumn at the structure and the presence of a
 * record, recordRefusal at the contents, and recupValues copies without checking. The order
 * matters, because the last two read record 0 by column name and rely on missingColumn having
 * passed. The column lists below drive the checks while recupValues spells its names itself, so a
 * new column has to be entered in both places. No state is kept between the calls.
 */
#include "budget/revenue/RevenueImport.h"

#include <QDir>
#include <QFileInfo>

#include "platform/dbase/DbfTable.h"

namespace budget
{
namespace
{

// The file of `name` in `folder`, whatever the case of its name, or an empty text.
QString fileIn(const QDir& folder, const QString& name)
{
    // The path returned keeps the spelling found on disk, not that of `name`.
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

const QStringList kForecastColumns { "INTERNATB", "DP_FORFB", "DP_HFORFB", "CM_B", "RP_B",
    "VERS_FORFB", "INTERNATN", "DP_FORFN", "DP_HFORFN", "CM_N", "RP_N", "VERS_FORFN", "ONILAIT",
    "AR", "MGLOBFCSH", "MGLOBRPI", "MGLOBPCC" };
const QStringList kForecastFileCucf { "PCCAJOU", "PCCDED", "CNGLOBAL", "CN6011" };
const QStringList kRealisedFileCucf { "PCCAJOUN", "PCCDEDN", "CNGLOBALN", "CN6011N" };
const QStringList kFixed { "PAIR", "TROUSSEAUX", "REPAS", "VERS_FORFD" };
const QStringList kRealisedColumns { "INTERNATR", "DP_FORFR", "DP_HFORFR", "CM_R", "RP_R",
    "VERS_FORFR", "ONILAITR", "AR_R", "MGLOBFCSHR", "MGLOBRPIR", "MGLOBPCCR", "PCCAJOUR", "PCCDEDR",
    "CNGLOBALR", "CN6011R" };
const QStringList kRealisedFixed { "PAIR_R", "TRS_R", "REPAS_R", "V_FORFD_R" };

// The columns tested against the bound, in the order of the test.
QStringList boundedColumns(ImportMode mode, bool forecastFile)
{
    // The realised list already contains its own CUCF columns, so `forecastFile` plays no part
    // here.
    if (mode == ImportMode::Realised)
        return kRealisedColumns;
    return kForecastColumns + (forecastFile ? kForecastFileCucf : kRealisedFileCucf);
}

} // namespace

std::optional<QString> fileRefusal(ImportMode mode, const QString& chosenPath)
{
    const QFileInfo chosen(chosenPath);
    const QDir folder = chosen.absoluteDir();
    // In capitals like the two constants, so that a file chosen as "cbtorvel.dbf" passes the name
    // tests below.
    const QString name = chosen.fileName().toUpper();
    if (mode == ImportMode::Realised) {
        // The folder is tested before the chosen name: when both are wrong, the user is told that
        // the file is missing from the folder.
        if (fileIn(folder, kFichierRecette).isEmpty())
            return QStringLiteral(
                "Le fichier CBTORVEL.DBF n'existe pas sous le répertoire sélectionné !");
        if (name != kFichierRecette)
            return QStringLiteral("Le fichier sélectionné doit avoir pour nom CBTORVEL.DBF...");
        return std::nullopt;
    }
    // The forecast can be read from either file, so the folder is refused only when it holds
    // neither.
    if (fileIn(folder, kFichierPrevision).isEmpty() && fileIn(folder, kFichierRecette).isEmpty())
        return QStringLiteral("Il n'existe aucun fichier CBTORVEL.DBF ou FTTORVEL.DBF sous le "
                              "répertoire sélectionné !");
    if (name != kFichierPrevision && name != kFichierRecette)
        return QStringLiteral(
            "Le fichier sélectionné doit avoir pour nom CBTORVEL.DBF ou FTTORVEL.DBF...");
    return std::nullopt;
}

std::optional<QString> missingColumn(
    ImportMode mode, const dbase::DbfTable& table, bool forecastFile)
{
    QStringList wanted { "ETAB", "ANEX" };
    wanted += kForecastColumns;
    wanted += forecastFile ? kForecastFileCucf : kRealisedFileCucf;
    wanted += kFixed;
    // Added to the forecast columns, not instead of them, because recupValues fills the MB and MN
    // figures in both modes: 27 columns are required for a forecast, 46 for the realised revenue.
    if (mode == ImportMode::Realised)
        wanted += kRealisedColumns + kRealisedFixed;
    for (const QString& c : wanted)
        if (!table.hasField(c))
            return QStringLiteral("Le champ %1 est absent du fichier, la récupération ne peut pas "
                                  "avoir lieu.")
                .arg(c);
    // recordRefusal and recupValues read record 0 without testing that it exists; this is the test
    // they depend on.
    if (table.recordCount() == 0)
        return QStringLiteral("Le fichier ne contient aucun enregistrement, la récupération ne "
                              "peut pas avoir lieu.");
    return std::nullopt;
}

std::optional<QString> recordRefusal(ImportMode mode, const dbase::DbfTable& table,
    bool forecastFile, int anneeExercice, const QString& uaj)
{
    // The conversion drops any decimals before the years are compared.
    if (qint64(table.number(0, QStringLiteral("ANEX"))) != anneeExercice)
        return QStringLiteral(
            "L'ANNEE D'EXERCICE EST DIFFERENTE, LA RECUPERATION NE PEUT PAS AVOIR LIEU!");
    if (table.text(0, QStringLiteral("ETAB")) != uaj)
        return QStringLiteral(
            "LE NUMERO D'ETABLISSEMENT EST DIFFERENT, LA RECUPERATION NE PEUT PAS AVOIR LIEU!");
    // The bound itself is refused: 999999999.99 passes, 1000000000 does not.
    for (const QString& c : boundedColumns(mode, forecastFile))
        if (table.number(0, c) >= 1000000000.0)
            return QStringLiteral("LE CONTENU DES CHAMPS ETANT TROP GRAND, LA RECUPERATION NE "
                                  "PEUT PAS AVOIR LIEU!");
    return std::nullopt;
}

RecupValues recupValues(ImportMode mode, const dbase::DbfTable& table, bool forecastFile)
{
    auto n = [&](const char* column) { return table.number(0, QString::fromLatin1(column)); };
    RecupValues v;
    v.MBIIE = n("INTERNATB");
    v.MBDP = n("DP_FORFB");
    v.MBPE = n("DP_HFORFB");
    v.MBCO = n("CM_B");
    v.MBRF = n("RP_B");
    v.MBON = n("ONILAIT");
    v.MBAR = n("AR");
    v.MNIIE = n("INTERNATN");
    v.MNDP = n("DP_FORFN");
    v.MNPE = n("DP_HFORFN");
    v.MNCO = n("CM_N");
    v.MNRF = n("RP_N");
    v.MNVF = n("VERS_FORFN");
    // ONILAIT and AR have a single forecast column each, so the same amount serves as gross (MBON,
    // MBAR) and as net.
    v.MNON = n("ONILAIT");
    v.MNAR = n("AR");
    v.PCC = n("MGLOBPCC");
    // The forecast stops here: the MT figures and CUCF keep their initial 0.
    if (mode == ImportMode::Forecast) {
        v.RCT = n("MGLOBRPI");
        v.FCSH = n("MGLOBFCSH");
        // The forecast CUCF columns carry a final N in CBTORVEL.DBF and none in FTTORVEL.DBF.
        v.PCCAjout = n(forecastFile ? "PCCAJOU" : "PCCAJOUN");
        v.PCCDed = n(forecastFile ? "PCCDED" : "PCCDEDN");
        v.CNGlobal = n(forecastFile ? "CNGLOBAL" : "CNGLOBALN");
        v.CN6011 = n(forecastFile ? "CN6011" : "CN6011N");
        v.PAIR = n("PAIR");
        v.TROUSSEAUX = n("TROUSSEAUX");
        v.REPAS = n("REPAS");
        v.VERSFORFD = n("VERS_FORFD");
        return v;
    }
    v.MTIIE = n("INTERNATR");
    v.MTDP = n("DP_FORFR");
    v.MTPE = n("DP_HFORFR");
    v.MTCO = n("CM_R");
    v.MTRF = n("RP_R");
    v.MTVF = n("VERS_FORFR");
    v.MTON = n("ONILAITR");
    v.MTAR = n("AR_R");
    v.RCT = n("MGLOBRPIR");
    v.FCSH = n("MGLOBFCSHR");
    v.PCCAjout = n("PCCAJOUR");
    v.PCCDed = n("PCCDEDR");
    // The global amount with the additions taken out and the deductions put back: 1000 with 50
    // added and 20 deducted gives 970. PCCAjout and PCCDed must therefore be read before this
    // line.
    v.CUCF = n("MGLOBPCCR") - v.PCCAjout + v.PCCDed;
    v.CNGlobal = n("CNGLOBALR");
    v.CN6011 = n("CN6011R");
    v.PAIR = n("PAIR_R");
    v.TROUSSEAUX = n("TRS_R");
    v.REPAS = n("REPAS_R");
    v.VERSFORFD = n("V_FORFD_R");
    return v;
}

} // namespace budget
