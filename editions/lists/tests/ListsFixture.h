#pragma once
// A stock database for the lists: the year 2026 worked up to 15 April, three articles (two
// in the location RESERVE, one without location), two suppliers, two contracts and
// movements of every kind; the main data module on it and the establishment's identity.
#include "platform/report/RecordingPrinter.h"
#include "platform/report/Report.h"
#include "platform/report/testing/ReportTesting.h"
#include "stockcore/testing/StockTest.h"

namespace liststest
{

// Keys: suppliers 1 "Laiterie du Val", 2 "Boucherie Martin"; contracts 1 M01 (GC), 2 A02
// (AM); articles 1 L100 "Lait entier" (RESERVE), 2 B200 "Steak haché" (no location),
// 3 Z300 "Beurre doux" (RESERVE): label order 3, 1, 2; code order 2, 1, 3.
inline void seedLists(db::Database& d)
{
    testing_db::exec(d,
        {
            "UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DATETRAVAIL = '2026-04-15', "
            "PAR_PERIODE1DEBUT = '2026-01-01', PAR_PERIODE1FIN = '2026-03-31', "
            "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-06-30', "
            "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-20'",
            "UPDATE ETABLISSEMENT SET ETA_ENTREE_ED = 100, ETA_ENTREE_NED = 23.5",
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'litre')",
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (2, 'kg')",
            "INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (1, 'RESERVE')",
            "INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (2, 'CHAMBRE FROIDE')",
            "INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (1, 'Laiterie du Val')",
            "INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (2, 'Boucherie Martin')",
            "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
            "VALUES (1, 'M01', 'Produits laitiers', '2026-01-01', '2026-12-31', 'GC')",
            "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
            "VALUES (2, 'A02', 'Beurre', '2026-01-01', '2026-12-31', 'AM')",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
            "ART_STOCKMINI, ART_STOCKQTE) VALUES (1, 'L100', 'Lait entier', 1, 1, 1, 5, 8)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKMINI, "
            "ART_STOCKQTE) VALUES (2, 'B200', 'Steak haché', 2, 1, 2, 5)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
            "ART_STOCKMINI, ART_STOCKQTE) VALUES (3, 'Z300', 'Beurre doux', 2, 1, 1, 0, 3)",
            // 1: 10 at 2.00, 10 % discount, 2 % early payment, VAT 5.5 %: N = 18, TOTAL
            // 18 x 1.055 - 0.36 = 18.63, TOTALHT 17.64.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_RRR, MVT_ESCOMPTE, MVT_TVA, MVT_STOCKINI, "
            "MVT_OBSERVATION) VALUES (1, '2026-03-02', 1, 1, 1, 1, 'E', 10, 2, 10, 2, 5.5, 0, "
            "'Livraison du matin')",
            // 2: keyed with taxes: 4 x 8.00 = 32 printed and summed; HT 30.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_SANSTAXE, MVT_PUTTC, MVT_STOCKINI) "
            "VALUES (2, '2026-03-02', 2, 1, 2, 'E', 4, 7.5, 5.5, 'O', 8, 2)",
            // 3: a 2 % tax and 0.10 a unit, VAT 20 %: (6.324 + 0.2) x 1.2 = 7.8288; the
            // longest observation (30 characters).
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TAXEP, MVT_TAXEM, MVT_TVA, MVT_STOCKINI, "
            "MVT_OBSERVATION) VALUES (3, '2026-03-05', 3, 1, 1, 2, 'E', 2, 3.1, 2, 0.1, 20, 1, "
            "'Livré en 2 fois, carton abîmé.')",
            // 4: a positive adjustment without supplier nor observation: 6 x 1.055 = 6.33.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, MVT_OBSERVATION) "
            "VALUES (4, '2026-03-10', 1, 1, 'C', 'P', 3, 2, 5.5, 10, 'Inventaire')",
            // 5: a correction of an entry, one less: -7.9125.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_TYPECORR, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (5, '2026-03-12', 2, 1, 2, 'C', 'E', -1, 7.5, 5.5, 6)",
            // 6: an exit, never an entry.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_TYPESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (6, '2026-03-15', 1, 1, NULL, 'S', '1', 5, 1.8, 5.5, 13)",
            // 7: an entry of another activity: 3 x 1.055 = 3.165.
            "INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, ACT_SORTIEAUTRE) "
            "VALUES (2, 'CENTRE DE LOISIRS', 0, 0)",
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (7, '2026-03-20', 3, 2, 1, 'E', 1, 3, 5.5, 3)",
            // 8: April, the latest entry.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (8, '2026-04-02', 1, 1, 1, 'E', 6, 1, 5.5, 8)",
            // 9: a downward adjustment of 3 on a stock of 10: -3, -6.33, new stock 7.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, MVT_OBSERVATION) "
            "VALUES (9, '2026-03-18', 3, 1, 'C', 'M', 3, 2, 5.5, 10, 'Casse')",
            // 10: an adjustment of the other activity, the latest one.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (10, '2026-04-10', 3, 2, 'C', 'M', 1, 2, 5.5, 7)",
            // Exits. 11: an other exit leaving 1 of a minimum of 2: 30 x 1.055 = 31.65.
            "INSERT INTO NATURESORTIE (NAT_LIBELLE) VALUES ('Repas du personnel')",
            "INSERT INTO NATURESORTIE (NAT_LIBELLE) VALUES ('Dégustation')",
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPESORTIE, "
            "MVT_NATURESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (11, '2026-03-16', 2, 1, 'S', '2', 'Dégustation', 4, 7.5, 5.5, 5)",
            // 12: a correction of the food exit 6, one less: -1.899.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
            "MVT_TYPESORTIE, MVT_MVT_ID, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (12, '2026-03-17', 1, 1, 'C', 'S', '1', 6, -1, 1.8, 5.5, 8)",
            // 13: an other exit leaving exactly the minimum of 5: 3.6 x 1.055 = 3.798.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPESORTIE, "
            "MVT_NATURESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI) "
            "VALUES (13, '2026-03-19', 1, 1, 'S', '2', 'Repas du personnel', 2, 1.8, 5.5, 7)",
            // The article file. Article 1 is planned by the two running contracts, article 2
            // by a contract that ended the day before the working date, article 3 by one
            // ending on it. 4: at its minimum; 5: a minimum of 0 and a stock below it; 6:
            // neither minimum nor stock.
            "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
            "VALUES (3, 'M03', 'Viandes 2025', '2025-04-15', '2026-04-14', 'GC')",
            "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
            "VALUES (4, 'A04', 'Crèmerie', '2025-04-16', '2026-04-15', 'AM')",
            // Under contract 1 the replacement supplier 2 delivers since 1 April; under
            // contract 2 it will from 1 May.
            "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, PAA_CUMULQTE, "
            "PAA_CUMULVAL, PAA_IDFOU2, PAA_DATEFOU2) "
            "VALUES (1, 1, 1, 500, 0.95, 40, 38, 2, '2026-04-01')",
            "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_IDFOU2, PAA_DATEFOU2) "
            "VALUES (2, 1, 1, 100, 2, '2026-05-01')",
            "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA) VALUES (3, 2, 2, 80)",
            "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE, PAA_CUMULVAL) "
            "VALUES (4, 3, 1, 0, 10, 31)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKMINI, "
            "ART_STOCKQTE, ART_DP, FOU_ID) VALUES (4, 'E400', 'Eau minérale', 1, 1, 5, 5, 0.3, 1)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKMINI, "
            "ART_STOCKQTE) VALUES (5, 'F500', 'Farine', 2, 1, 0, -1)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
            "VALUES (6, 'G600', 'Gruyère', 2, 1)",
            "UPDATE ACTIVITE SET ACT_SORTIEALIM = 40, ACT_SORTIEAUTRE = 12 WHERE ACT_ID = 1",
            "SET GENERATOR GEN_MOUVEMENT_ID TO 13",
        });
}

// The identity of the establishment as the run holds it.
inline void setIdentity()
{
    globale::gLibelleAcademie = QStringLiteral("CAEN");
    globale::gUAJ = QStringLiteral("0140013A");
    globale::gLibelleEtab = QStringLiteral("Lycée Malherbe");
    globale::gAdresse = QStringLiteral("14 avenue Albert Sorel");
    globale::gAdresse2 = QStringLiteral("BP 5210");
    globale::gCodePostal = 14000;
    globale::gVille = QStringLiteral("CAEN");
    globale::gNomDomaine = QStringLiteral("Gestion du stock alimentaire");
    globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
}

class ListsTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 4, 15), QTime(9, 0)));
        setIdentity();
        copyStock();
        seedLists(*stock);
        openDataModule();
        state.FAnneeExercice = QStringLiteral("2026");
        state.FDateTravail = QStringLiteral("15/04/2026");
        state.FPeriode1Debut = QStringLiteral("01/01/2026");
        state.FPeriode3Fin = QStringLiteral("20/12/2026");
        state.setNbDecimales(2);
    }
    void TearDown() override
    {
        StockTest::TearDown();
        globale::gCodeDomaine.clear();
    }

    // The rendering compared with its reference file; empty when they agree.
    static QString reference(const QString& file, report::Report& r)
    {
        return report_testing::compareWithReference(
            QStringLiteral(TORVEL_TEST_REFERENCE_DIR), file, r.renderText());
    }
    // The texts of the drawn items of these names, in print order: "item: text".
    static QStringList values(report::Report& r, const QStringList& items)
    {
        QStringList out;
        for (const QString& line : report_testing::only(report_testing::texts(r.layout()), items))
            out << line.section(QLatin1Char(' '), 2);
        return out;
    }
    bool anyTransactionActive()
    {
        for (db::Transaction* t : dm->transactions())
            if (t->active())
                return true;
        return false;
    }
};

// Numbers as the editions print them (no-break space between thousands).
inline QString n(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace liststest
