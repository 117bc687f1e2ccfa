/*
 * Prepares a stock database and the matching application state, then gives tests short calls to
 * add data and run the daily sheet routines on it. SetUp writes the reference rows by SQL before
 * the data module is opened and the state filled. A test then usually adds movements or stored
 * sheets, builds typed headcounts from the rows read back, and passes them to the store and
 * confirm helpers, which run inside a stock save. The reading helpers open their own read
 * transaction, which ends when they return. The helpers work on activity 1, and the movements on
 * article 1, so the seeded rows must keep those identifiers.
 */
#pragma once
// A food establishment of the exercise year 2026 ready for its daily sheets: three periods,
// the theoretical days of each month, the real-days rows at 0, two flat-rate categories and a
// ticket category with their theoretical headcounts, the year's realised revenue, one article
// with an entry, and helpers that add movements and sheets.
#include "budget/dailysheet/DailySheetWrites.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/FormRoutines.h"

namespace dailysheettest
{

inline QDate d(int day, int month, int year = 2026)
{
    return QDate(year, month, day);
}

// GoogleTest builds a new fixture object for each test, so SetUp runs anew every time and what one
// test stores in the members does not reach the next.
class DailySheetTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        // This variable is global and outlives the fixture, so it is set before the database is
        // prepared and cleared again in TearDown.
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        copyStock();
        // The order of the statements matters where one row refers to another: category 30 comes
        // before its headcount row, and the unit before the article that names it through UNI_ID
        // 1. The period dates are the same as those repeated as text in the state below, so a
        // change here must be made there too.
        QStringList rows {
            QStringLiteral("UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DEBUTANNEE = 'N', "
                           "PAR_DATETRAVAIL = '2026-03-12', "
                           "PAR_PERIODE1DEBUT = '2026-01-05', PAR_PERIODE1FIN = '2026-03-31', "
                           "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-07-07', "
                           "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-18'"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_CVS = '2', ETA_STOCKPMP = 1500, "
                           "ETA_STOCKDP = 1600, ETA_STOCKTTCINI = 1000, ETA_ENTREE_ED = 700, "
                           "ETA_ENTREE_NED = 250"),
            QStringLiteral("UPDATE ACTIVITE SET ACT_SORTIEALIM = 2400, ACT_SORTIEAUTRE = 100 "
                           "WHERE ACT_ID = 1"),
            QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE IN (2, 3)"),
            QStringLiteral("UPDATE EFFECTIF SET EFF_NBTMIDI = 120, EFF_NBTSOIR = 0 "
                           "WHERE EFF_TYPE = 'T' AND CAT_CODE = 2"),
            QStringLiteral("UPDATE EFFECTIF SET EFF_NBTMIDI = 40, EFF_NBTSOIR = 38 "
                           "WHERE EFF_TYPE = 'T' AND CAT_CODE = 3"),
            QStringLiteral(
                "INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_ONILAIT) "
                "VALUES (30, '2', 'COMMENSAUX', 'T', 'N')"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBTMIDI, "
                           "EFF_NBTSOIR) VALUES ('T', 30, 1, 12, 0)"),
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"),
            QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                           "ART_STOCKQTE) VALUES ('CAR01', 'Carottes', 1, 1, 50)"),
            QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_MNIIE, RCP_MNDP, RCP_MNPE, "
                           "RCP_MNCO, RCP_MNRF, RCP_MNVF, RCP_MNON, RCP_MNAR) "
                           "VALUES (0, 5000, 3000, 400, 200, 100, 800, 300, 50)"),
        };
        // Theoretical days: period 1 January to March, period 2 April to July, period 3
        // September to December; the real days at 0.
        const int days[3][4] = { { 18, 16, 21, 0 }, { 17, 19, 20, 5 }, { 18, 20, 19, 14 } };
        // Periods and months are numbered from 1 in the tables and from 0 in the array, hence the
        // − 1. Period 1 has only three months, so the last 0 of its line just fills the array and
        // is never inserted.
        for (int p = 1; p <= 3; ++p)
            for (int m = 1; m <= (p == 1 ? 3 : 4); ++m) {
                rows << QStringLiteral("INSERT INTO JOURSTHEORIQUES (JTF_NUMPER, JTF_NUMMOIS, "
                                       "JTF_NBJTMOIS) VALUES (%1, %2, %3)")
                            .arg(p)
                            .arg(m)
                            .arg(days[p - 1][m - 1]);
                // Each theoretical month gets its real-days counterpart at 0, which lets a test
                // read the counter with realDays for any of the eleven months.
                rows << QStringLiteral("INSERT INTO JOURSREELS (ACT_ID, JRF_NUMPER, JRF_NUMMOIS, "
                                       "JRF_NBJRMOIS) VALUES (1, %1, %2, 0)")
                            .arg(p)
                            .arg(m);
            }
        // The rows are in place before the data module opens. The state fields are assigned after
        // it, so the values set here are the ones a test starts with.
        exec(rows);
        openDataModule();
        state.FDateTravail = QStringLiteral("12/03/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        state.FPeriode1Debut = QStringLiteral("05/01/2026");
        state.FPeriode3Fin = QStringLiteral("18/12/2026");
        state.FActivite = 1;
        state.setNbDecimales(2);
    }
    void TearDown() override
    {
        // The base class is torn down first, while the domain code is still set; clearing it
        // earlier would let that step run with an empty code.
        StockTest::TearDown();
        globale::gCodeDomaine.clear();
    }

    // A movement of the article, with its figures; returns its MVT_ID.
    qint64 movement(const QDate& date, const char* type, double quantity, double pu,
        const char* exitType = "1", const char* correctionType = nullptr, double tva = 5.5,
        const char* marked = "N", const QDate& sheetDate = {})
    {
        // A null exitType or correctionType, or an invalid sheetDate, is stored as SQL NULL rather
        // than as an empty value. Taxes and discounts are fixed at 0, so the price with tax is
        // simply pu × (1 + tva / 100): a pu of 2 at 5.5 gives 2.11. The mark and the sheet date
        // are independent arguments; a test wanting a movement already attached to a sheet has to
        // pass both.
        return testing_db::exec(*stock,
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPESORTIE, MVT_TYPECORR, MVT_QUANTITE, MVT_PU, MVT_TVA, "
                           "MVT_TAXEP, MVT_TAXEM, MVT_RRR, MVT_ESCOMPTE, MVT_EDFCJ, MVT_DATEFCJ, "
                           "MVT_PUTTC, MVT_STOCKINI, MVT_SANSTAXE) "
                           "VALUES (:D, 1, 1, :T, :S, :C, :Q, :P, :V, 0, 0, 0, 0, :E, :F, "
                           ":PT, 50, 'N') "
                           "RETURNING MVT_ID"),
            { { "D", date }, { "T", type }, { "S", exitType ? db::Value(exitType) : db::Value() },
                { "C", correctionType ? db::Value(correctionType) : db::Value() },
                { "Q", quantity }, { "P", pu }, { "V", tva }, { "E", marked },
                { "PT", pu * (1 + tva / 100) },
                { "F", sheetDate.isValid() ? db::Value(sheetDate) : db::Value() } })
            .toInt64();
    }
    // A sheet already stored for `date`.
    void sheet(const QDate& date, int lunches = 0)
    {
        // Writes the sheet row directly, without going through storeNewSheet, so this helper
        // itself leaves JOURSREELS and the movements alone. Dinners are always 0.
        testing_db::exec(*stock,
            QStringLiteral("INSERT INTO FCJ (FCJ_DATE, FCJ_NBREPMIDI, FCJ_NBREPSOIR) "
                           "VALUES (:D, :M, 0)"),
            { { "D", date }, { "M", lunches } });
    }

    // The typed headcounts of `day`: the categories with the given real cells.
    std::vector<budget::HeadcountRow> typed(
        const QDate& day, std::initializer_list<std::pair<const char*, const char*>> cells)
    {
        db::Transaction read(*stock);
        // The rows come from the database with their theoretical headcounts, and the cells are
        // matched to them by position, not by category code. A test therefore depends on the order
        // in which readHeadcounts returns the categories.
        auto rows = budget::readHeadcounts(read, *stock, 1, day);
        auto cell = cells.begin();
        for (auto& row : rows) {
            // With fewer cells than categories, the remaining rows keep the real values that were
            // read; surplus cells are ignored.
            if (cell == cells.end())
                break;
            row.realLunch = QString::fromLatin1(cell->first);
            row.realDinner = QString::fromLatin1(cell->second);
            ++cell;
        }
        return rows;
    }

    budget::SheetInputs inputs(const QDate& day, int year = 2026)
    {
        db::Transaction read(*stock);
        return budget::readSheetInputs(read, *stock, day, 1, year);
    }

    forms::SaveOutcome store(const QDate& day, const std::vector<budget::HeadcountRow>& rows,
        const budget::Dishes& dishes = budget::emptyDishes())
    {
        // The inputs are read before the save starts, in a transaction already finished by then,
        // so storeNewSheet works on figures taken beforehand. The outcome is returned for the test
        // to check.
        const auto in = inputs(day);
        return stock::runStockSave({ stock.get() },
            [&](db::Save& save) { budget::storeNewSheet(save, *stock, in, rows, dishes); });
    }

    budget::Confirmation confirm(const QDate& day, int year = 2026)
    {
        budget::Confirmation done;
        // runStockSave returns its own outcome, so the confirmation is carried out of the lambda
        // through the captured variable.
        stock::runStockSave({ stock.get() },
            [&](db::Save& save) { done = budget::confirmSheet(save, *stock, day, year); });
        return done;
    }

    QString refusal(const QDate& day, int year = 2026)
    {
        // Asks only whether a new sheet would be refused for that day; nothing is stored, so it
        // can be called before and after store to compare.
        db::Transaction read(*stock);
        return budget::newSheetRefusal(read, *stock, day, 1, year);
    }

    int realDays(int period, int month)
    {
        // The counter is read back from the table itself, for activity 1. The month is its rank in
        // the period, not the calendar month: April is period 2, month 1.
        return int(scalar(QStringLiteral("SELECT JRF_NBJRMOIS FROM JOURSREELS WHERE ACT_ID = 1 "
                                         "AND JRF_NUMPER = %1 AND JRF_NUMMOIS = %2")
                              .arg(period)
                              .arg(month))
                       .toInt64());
    }

    forms::ModalScript script;
};

} // namespace dailysheettest
