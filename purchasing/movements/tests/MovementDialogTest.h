#pragma once
// The fixture of the exit and adjustment dialogs' tests: a food establishment of 2026 with 2
// decimals valued at the weighted average price, the year's working days recorded, the
// working date 15/03/2026, and two articles: POMMES (10 in stock at 1.25, last price 1.30,
// VAT 5.50 %) and CAROTTES (none in stock). The stock values start at 100.
#include <QComboBox>
#include <QLabel>

#include "platform/core/Clock.h"
#include "platform/db/Save.h"
#include "purchasing/engine/MovementEngine.h"
#include "purchasing/movements/ExitWrites.h"
#include "stockcore/testing/StockTest.h"

namespace movementtest
{

using namespace stocktest;

class MovementDialogTest : public StockTest
{
protected:
    void SetUp() override
    {
        sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        copyStock();
        exec({
            QStringLiteral("UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DEBUTANNEE = 'N', "
                           "PAR_DATETRAVAIL = '2026-03-15', "
                           "PAR_PERIODE1DEBUT = '2026-01-01', PAR_PERIODE1FIN = '2026-03-31'"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 100, ETA_STOCKDP = 100"),
            QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'KG')"),
            QStringLiteral("INSERT INTO NATURESORTIE (NAT_LIBELLE) VALUES ('DEGUSTATION')"),
            QStringLiteral("INSERT INTO JUSTIFICATIF (JUS_LIBELLE) VALUES ('INVENTAIRE')"),
            QStringLiteral("INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, "
                           "ACT_SORTIEAUTRE) VALUES (2, 'CENTRE DE LOISIRS', 0, 0)"),
            article(1, "POM01", "POMMES", 10, 1.25, 1.30),
            article(2, "CAR01", "CAROTTES", 0, 2, 2),
        });
        openDataModule();
        state.setNbDecimales(2);
        state.FDebutAnnee = QStringLiteral("N");
        state.FDateJour = QStringLiteral("15/03/2026");
        state.FDateTravail = QStringLiteral("15/03/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        state.FPeriode1Debut = QStringLiteral("01/01/2026");
        state.FPeriode3Fin = QStringLiteral("31/12/2026");
        state.FCodeValorisation = QStringLiteral("2");
        state.FActivite = 1;
    }
    void TearDown() override
    {
        StockTest::TearDown();
        globale::gCodeDomaine.clear();
    }

    static QString article(
        int id, const char* code, const char* label, double stockQte, double pmp, double dp)
    {
        return QStringLiteral(
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, ART_PMP, ART_DP, "
            "ART_STOCKQTE, ART_QTEENTREE, ART_QTESORTIE, ART_QTEGC, ART_QTEAM, ART_QTEAUTRE, "
            "ART_QTELAIT) VALUES (%1, '%2', '%3', 1, 1, %4, %5, %6, 0, 0, 0, 0, 0, 0)")
            .arg(id)
            .arg(QLatin1String(code), QLatin1String(label))
            .arg(pmp)
            .arg(dp)
            .arg(stockQte);
    }

    // A food exit of POMMES recorded as the exit dialog records it, at the price 1.25.
    qint64 recordExit(double quantity, const QDate& day = QDate(2026, 3, 15),
        const QString& exitType = QStringLiteral("1"))
    {
        purchasing::Movement m;
        m.date = day;
        m.articleId = 1;
        m.quantity = quantity;
        m.unitPrice = 1.25;
        m.vatRate = 5.5;
        m.exitType = exitType;
        if (exitType != QLatin1String("1"))
            m.exitNature = QStringLiteral("DEGUSTATION");
        db::Save save(*stock);
        const qint64 id
            = purchasing::saveNewExit(save, *stock, purchasing::engineStateOf(state), m);
        save.commit();
        return id;
    }

    // The figures an exit moves: the article's stock and quantity taken out, the food and
    // other exits of activity 1, the two stock values.
    QString figures(int articleId = 1)
    {
        return testing_db::rows(*stock,
            QStringLiteral("SELECT A.ART_STOCKQTE, A.ART_QTESORTIE, C.ACT_SORTIEALIM, "
                           "C.ACT_SORTIEAUTRE, E.ETA_STOCKPMP, E.ETA_STOCKDP FROM ARTICLE A, "
                           "ACTIVITE C, ETABLISSEMENT E WHERE A.ART_ID = %1 AND C.ACT_ID = 1")
                .arg(articleId))
            .join(u';');
    }
    QStringList movements()
    {
        return testing_db::rows(*stock,
            QStringLiteral("SELECT MVT_ID, MVT_TYPE, MVT_TYPECORR, MVT_MVT_ID, ART_ID, ACT_ID, "
                           "MVT_TYPESORTIE, MVT_QUANTITE, MVT_PU, MVT_STOCKINI FROM MOUVEMENT "
                           "ORDER BY MVT_ID"));
    }
    QString shown(QDialog& d, const char* label) { return child<QLabel>(d, label)->text(); }
};

} // namespace movementtest
