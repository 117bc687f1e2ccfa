#pragma once
// A stock database for the milk-subsidy and meals-served editions: the parameters of 2026,
// dairy articles with entries of every kind, milk-subsidy counters, categories and
// headcounts; the main data module on it, and the establishment's identity of the run.
#include "platform/report/RecordingPrinter.h"
#include "stockcore/testing/StockTest.h"

namespace onilaittest
{

// The rows of the editions' examples. Keys: ONILAIT IA = 1, IC = 5 (delivered), FB = 19;
// suppliers 1 "Laiterie du Val", 2 "Crèmerie Martin"; contracts 1 (GC), 2 (AM); articles
// 1 LAI01 (IA), 2 YAO01 (IC), 3 FRO01 (FB), 4 PAI01 (no code), 5 BEU01 (code 0).
inline void seedEditions(db::Database& d)
{
    testing_db::exec(d,
        {
            "UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DATETRAVAIL = '2026-10-15', "
            "PAR_PERIODE1DEBUT = '2026-01-01', PAR_PERIODE1FIN = '2026-03-31', "
            "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-07-31', "
            "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-20'",
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'litre')",
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (2, 'kg')",
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (3, 'pot')",
            "INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (1, 'Laiterie du Val')",
            "INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (2, 'Crèmerie Martin')",
            "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
            "VALUES (1, 'M01', 'Produits laitiers', '2026-01-01', '2026-12-31', 'GC')",
            "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
            "VALUES (2, 'A02', 'Yaourts', '2026-01-01', '2026-12-31', 'AM')",
            // A code of the establishment's own, besides the delivered regulated ones.
            "INSERT INTO ONILAIT (LAI_CODE, LAI_UNITE, LAI_MONTANT, LAI_QTETP1, LAI_QTEBP1, "
            "LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2, LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3) "
            "VALUES ('FB', 'POT', 0.5, 7, 0, 0, 0, 0, 0, 0, 0, 0)",
            // The counters: IA in the three periods, IC in period 1.
            "UPDATE ONILAIT SET LAI_QTEBP1 = 10, LAI_QTETP1 = 20, LAI_QTERP1 = 5, "
            "LAI_QTEBP2 = 4, LAI_QTERP2 = 1, LAI_QTETP3 = 6 WHERE LAI_CODE = 'IA'",
            "UPDATE ONILAIT SET LAI_QTETP1 = 12 WHERE LAI_CODE = 'IC'",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM) "
            "VALUES (1, 'LAI01', 'Lait entier', 1, 1, 1, 1)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM) "
            "VALUES (2, 'YAO01', 'Yaourt nature', 2, 1, 5, 0.125)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM) "
            "VALUES (3, 'FRO01', 'Fromage blanc', 3, 1, 19, 0.5)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
            "VALUES (4, 'PAI01', 'Pain', 2, 1)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID) "
            "VALUES (5, 'BEU01', 'Beurre', 2, 1, 0)",
            // Entries of the first half-year. 1: 10 at 2.00, 10 % discount, 5.5 % VAT, 2 %
            // early payment: N = 18, TOTAL = 18.63, TOTALHT = 17.64.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_RRR, MVT_ESCOMPTE, MVT_TVA, MVT_ONILAIT, MVT_STOCKINI) "
            "VALUES (1, '2026-02-03', 1, 1, 1, 1, 'E', 10, 2, 10, 2, 5.5, 'T', 0)",
            // 2: keyed with taxes: 12 x 0.55 = 6.60 whatever the other rates.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_RRR, MVT_TVA, MVT_SANSTAXE, MVT_PUTTC, MVT_ONILAIT, "
            "MVT_STOCKINI) VALUES (2, '2026-02-03', 2, 1, 2, 2, 'E', 12, 0.5213, 5, 5.5, 'O', "
            "0.55, 'B', 3)",
            // 3: not declared: flagged, counted in the amounts only.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_ONILAIT, MVT_STOCKINI, MVT_OBSERVATION) "
            "VALUES (3, '2026-03-10', 1, 1, 1, 'E', 5, 1, 5.5, 'R', 10, 'Goûter')",
            // 4: a positive adjustment without supplier: listed by code only.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_ONILAIT, MVT_STOCKINI) "
            "VALUES (4, '2026-03-15', 3, 1, 'C', 'P', 4, 1.25, 5.5, 'B', 2)",
            // 5: a correction of an entry with a 2 % tax: (1.8 x 1.02) x 1.055 = 1.93698.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_TYPECORR, MVT_QUANTITE, MVT_PU, MVT_TAXEP, MVT_TVA, MVT_ONILAIT, MVT_STOCKINI, "
            "MVT_OBSERVATION) VALUES (5, '2026-04-02', 1, 1, 2, 'C', 'E', 2, 0.9, 2, 5.5, 'T', "
            "15, 'Avoir')",
            // 6: the second half-year.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_ONILAIT, MVT_STOCKINI) "
            "VALUES (6, '2026-08-20', 1, 1, 1, 'E', 3, 1.1, 5.5, 'T', 17)",
            // 7 to 9 and 11: never listed (no code, an exit, no milk-subsidy kind, code 0).
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_ONILAIT) "
            "VALUES (7, '2026-05-05', 4, 1, 1, 'E', 8, 1, 5.5, 'T')",
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_ONILAIT) "
            "VALUES (8, '2026-05-06', 1, 1, 1, 'S', 4, 1, 5.5, 'T')",
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA) VALUES (9, '2026-06-01', 1, 1, 1, 'E', 6, 1, 5.5)",
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_ONILAIT) "
            "VALUES (11, '2026-06-02', 5, 1, 1, 'E', 2, 4, 5.5, 'B')",
            // 10: the last day of the half-year, with an amount tax: (3.333 + 0.1) x 1.055.
            "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
            "MVT_QUANTITE, MVT_PU, MVT_TAXEM, MVT_TVA, MVT_ONILAIT, MVT_STOCKINI) "
            "VALUES (10, '2026-07-31', 2, 1, 1, 'E', 1, 3.333, 0.1, 5.5, 'B', 15)",

            // Categories listed by the meals served: the half-board at a flat rate and a
            // free category; the boarders stay at the ticket rate.
            "UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE = 2",
            "INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_ONILAIT) "
            "VALUES (30, '2', 'COMMENSAUX', 'T', 'N')",
            "INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE) VALUES (2, 'CENTRE DE LOISIRS')",
            "UPDATE EFFECTIF SET EFF_NBTMIDI = 120, EFF_NBTSOIR = 30 "
            "WHERE EFF_TYPE = 'T' AND CAT_CODE = 2 AND ACT_ID = 1",
            "INSERT INTO JOURSTHEORIQUES VALUES (1, 1, 18)",
            "INSERT INTO JOURSTHEORIQUES VALUES (1, 2, 20)",
            "INSERT INTO JOURSTHEORIQUES VALUES (1, 3, 15)",
            "INSERT INTO JOURSTHEORIQUES VALUES (2, 1, 17)",
            "INSERT INTO JOURSTHEORIQUES VALUES (3, 1, 16)",
            "INSERT INTO JOURSTHEORIQUES VALUES (3, 4, 12)",
            // Real meals. January to July: pupils 120 + 90 + 30 + 60 = 300, others 100.
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
            "EFF_NBRSOIR) VALUES ('J', 2, 1, '2026-01-15', 100, 20)",
            // The last day of period 1, without an evening count.
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
            "VALUES ('J', 2, 1, '2026-03-31', 90)",
            // Another activity: in the milk-subsidy table, not in the meals served.
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
            "EFF_NBRSOIR) VALUES ('J', 2, 2, '2026-05-05', 30, 0)",
            // A boarders' day: a pupil category at the ticket rate.
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
            "EFF_NBRSOIR) VALUES ('J', 3, 1, '2026-02-11', 30, 30)",
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
            "EFF_NBRSOIR) VALUES ('J', 30, 1, '2026-02-10', 40, 60)",
            // August to December: pupils 50 + 90, others 30. August lies between periods 2
            // and 3.
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
            "VALUES ('J', 2, 1, '2026-08-10', 50)",
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
            "EFF_NBRSOIR) VALUES ('J', 2, 1, '2026-09-02', 80, 10)",
            "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
            "EFF_NBRSOIR) VALUES ('J', 30, 1, '2026-10-05', 25, 5)",
        });
}

// The identity of the establishment as the run holds it.
inline void setIdentity(int academy = 14)
{
    globale::gLibelleAcademie = QStringLiteral("CAEN");
    globale::gAcaCode = academy;
    globale::gUAJ = QStringLiteral("0140013A");
    globale::gLibelleEtab = QStringLiteral("Lycée Malherbe");
    globale::gAdresse = QStringLiteral("14 avenue Albert Sorel");
    globale::gAdresse2 = QStringLiteral("BP 5210");
    globale::gCodePostal = 1400;
    globale::gVille = QStringLiteral("CAEN");
    globale::gNomDomaine = QStringLiteral("Gestion du stock alimentaire");
}

class OnilaitEditionsTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 10, 15), QTime(9, 0)));
        setIdentity();
        copyStock();
        seedEditions(*stock);
        openDataModule();
        state.FAnneeExercice = QStringLiteral("2026");
        state.FDateTravail = QStringLiteral("15/10/2026");
        state.setNbDecimales(2);
    }
    void TearDown() override
    {
        StockTest::TearDown();
        globale::gSignet.clear();
    }
};

} // namespace onilaittest
