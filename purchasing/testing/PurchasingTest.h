#pragma once
// The fixture of the purchasing tests: the stock fixture on the 15th of May 2026 of an
// exercise 2026, with a unit (1, "kg") and two suppliers (1 "PRIMEURS", 2 "LAITERIE").
#include "stockcore/testing/StockTest.h"

namespace purchasingtest
{

class PurchasingTest : public stocktest::ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        state.FDateJour = QStringLiteral("15/05/2026");
        state.FDateTravail = QStringLiteral("15/05/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        state.FPeriode1Debut = QStringLiteral("01/01/2026");
        state.FPeriode3Fin = QStringLiteral("31/12/2026");
        exec({
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (1, 'PRIMEURS')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (2, 'LAITERIE')"),
        });
    }
    // The statement that adds article `id` of that code and label, in kg at the first VAT.
    static QString article(int id, const char* code, const char* label)
    {
        return QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                              "VALUES (%1, '%2', '%3', 1, 1)")
            .arg(id)
            .arg(QLatin1String(code), QString::fromUtf8(label));
    }
};

} // namespace purchasingtest
