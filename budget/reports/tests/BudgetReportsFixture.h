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
