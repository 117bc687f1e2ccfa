#pragma once
#include <QString>

#include <optional>

namespace dbase
{
class DbfTable;
}

namespace budget
{

// The figures the import hands to the dialog that opened it.
struct RecupValues {
    // Forecast (from FTTORVEL.DBF or CBTORVEL.DBF).
    double MBIIE = 0, MBDP = 0, MBPE = 0, MBCO = 0, MBRF = 0, MBON = 0, MBAR = 0;
    double MNIIE = 0, MNDP = 0, MNPE = 0, MNCO = 0, MNRF = 0, MNVF = 0, MNON = 0, MNAR = 0;
    double PCC = 0;
    // Realised revenue (from CBTORVEL.DBF).
    double MTIIE = 0, MTDP = 0, MTPE = 0, MTCO = 0, MTRF = 0, MTVF = 0, MTON = 0, MTAR = 0;
    double CUCF = 0;
    // Both.
    double RCT = 0, FCSH = 0, PCCAjout = 0, PCCDed = 0, CNGlobal = 0, CN6011 = 0;
    double PAIR = 0, TROUSSEAUX = 0, REPAS = 0, VERSFORFD = 0;
};

// 'B': the forecast dialog imports, 'R': the realised revenue dialog.
enum class ImportMode { Forecast, Realised };

// The file names the import accepts in a folder, in capitals.
inline const QString kFichierPrevision = QStringLiteral("FTTORVEL.DBF");
inline const QString kFichierRecette = QStringLiteral("CBTORVEL.DBF");

// The checks of a chosen file before it is read: the folder must hold the file the mode
// reads (compared without regard to case) and the file chosen must be it. Returns the
// refusal's message, or nothing.
std::optional<QString> fileRefusal(ImportMode mode, const QString& chosenPath);

// The columns a file must hold for the mode; the first missing one gives its message.
std::optional<QString> missingColumn(
    ImportMode mode, const dbase::DbfTable& table, bool forecastFile);

// The checks of the first record, in order: the exercise year, the establishment, the bound
// of the amounts. Returns the refusal's message, or nothing.
std::optional<QString> recordRefusal(ImportMode mode, const dbase::DbfTable& table,
    bool forecastFile, int anneeExercice, const QString& uaj);

// The values of the first record for the opener.
RecupValues recupValues(ImportMode mode, const dbase::DbfTable& table, bool forecastFile);

} // namespace budget
