#pragma once
// The year 2026 of ParametersTest with the establishment's identity, two decimals, and the
// daily sheets that the food credit reads: an older sheet of 14/05/2026 with its seven line
// credits, and a newer one of the working date 15/05/2026 with its whole credit.
#include "stockcore/base/Globale.h"
#include "stockcore/testing/StockTest.h"

namespace budgetreportstest
{

class BudgetReportsTest : public stocktest::ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        globale::gLibelleAcademie = QStringLiteral("NANTES");
        globale::gLibelleEtab = QStringLiteral("LYCEE DES PINS");
        globale::gAdresse = QStringLiteral("1 RUE DES ECOLES");
        globale::gAdresse2 = QString();
        globale::gCodePostal = 4400;
        globale::gVille = QStringLiteral("NANTES");
        globale::gNomDomaine = QStringLiteral("GESTION ALIMENTAIRE");
        state.setNbDecimales(2);
        exec({
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKTTCINI = 5200.40"),
            QStringLiteral(
                "INSERT INTO FCJ (FCJ_DATE, FCJ_NBJFINTRIM, FCJ_NBJADATE, FCJ_CREDNOUF, "
                "FCJ_CREDNOUPE, FCJ_CREDNOUCO, FCJ_CREDNOURF, FCJ_CREDNOUVF, FCJ_CREDNOUON, "
                "FCJ_CREDNOUAR, FCJ_CREDNOU, FCJ_CONSO, FCJ_STOCK, FCJ_ENTREE_ED, "
                "FCJ_ENTREE_NED) VALUES ('2026-05-14', 52, 25, 30000, 1200.50, 3400, 850.25, "
                "6000, 420, 1300, 0, 43020.00, 0, 40000, 2000.10)"),
            QStringLiteral(
                "INSERT INTO FCJ (FCJ_DATE, FCJ_NBJFINTRIM, FCJ_NBJADATE, FCJ_CREDNOUF, "
                "FCJ_CREDNOU, FCJ_CONSO, FCJ_STOCK, FCJ_ENTREE_ED, FCJ_ENTREE_NED) VALUES "
                "('2026-05-15', 52, 26, 99999, 71448.52, 71265.91, 6100.90, 70000, 1500)"),
        });
    }
    // The forecast n° 0 with "Autres CUCF" 300 - 100, nine accounts to deduct (C1 to C9:
    // forecast 100 to 900, realised 10 to 90), the realised revenue of the year and 8
    // theoretical operating days: with the two sheets up to the working date, a quarter of
    // each forecast amount is due.
    void seedRevenue()
    {
        QStringList statements {
            QStringLiteral(
                "INSERT INTO BUDGET (BUD_NUM, BUD_DATE, BUD_MBIIE, BUD_MBDP, BUD_MBPE, BUD_MBCO, "
                "BUD_MBRF, BUD_MBVF, BUD_MBON, BUD_MBAR, BUD_MNIIE, BUD_MNDP, BUD_MNPE, BUD_MNCO, "
                "BUD_MNRF, BUD_MNVF, BUD_RCT, BUD_FCSH, BUD_CUCF, BUD_CUCFAJOUT, BUD_CUCFDED, "
                "BUD_PAIR, BUD_TROUSSEAUX, BUD_REPAS, BUD_VERSFORFD) VALUES (0, '2026-01-05', "
                "10000, 8000, 600, 400, 200, 100, 50, 30, 9000, 7000, 500, 300, 100, 0, 1000, "
                "500, 200, 300, 100, 40, 20, 12, 8)"),
            QStringLiteral(
                "INSERT INTO RECETTE (RCP_NUMPER, RCP_MTIIE, RCP_MTDP, RCP_MTPE, RCP_MTCO, "
                "RCP_MTRF, RCP_MTVF, RCP_MTON, RCP_MTAR, RCP_RCT, RCP_FCSH, RCP_CUCF, "
                "RCP_CUCFAJOUT, RCP_CUCFDED, RCP_PAIR, RCP_TROUSSEAUX, RCP_REPAS, RCP_VERSFORFD) "
                "VALUES (0, 2600, 1900, 160, 90, 60, 25, 10, 5, 240, 130, 45, 55, 0, 10, 6, 4, 2)"),
            QStringLiteral("INSERT INTO JOURSTHEORIQUES (JTF_NUMPER, JTF_NUMMOIS, JTF_NBJTMOIS) "
                           "VALUES (1, 1, 4)"),
            QStringLiteral("INSERT INTO JOURSTHEORIQUES (JTF_NUMPER, JTF_NUMMOIS, JTF_NBJTMOIS) "
                           "VALUES (1, 2, 4)"),
        };
        for (int i = 1; i <= 9; ++i)
            statements << QStringLiteral("INSERT INTO COMPTE (BUD_NUM, CPT_LIBELLE, CPT_BUDGET, "
                                         "CPT_RECETTE) VALUES (0, 'C%1', %2, %3)")
                              .arg(i)
                              .arg(100 * i)
                              .arg(10 * i);
        exec(statements);
        state.FPrevisionRecette = QStringLiteral("O");
    }

    void TearDown() override
    {
        ParametersTest::TearDown();
        globale::gLibelleAcademie.clear();
        globale::gLibelleEtab.clear();
        globale::gAdresse.clear();
        globale::gCodePostal = 0;
        globale::gVille.clear();
        globale::gNomDomaine.clear();
    }
};

} // namespace budgetreportstest
