#pragma once
// The entries' dialogs on a stock database made from sql/: a food establishment with 2
// decimals valued at the weighted average price, its working days recorded (PAR_DEBUTANNEE
// "N"), a supplier and two articles, the main data module and the working state on it.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "purchasing/movements/TfmEntrees.h"
#include "purchasing/testing/EngineFixture.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/testing/StockTest.h"

namespace entriestest
{

using namespace stocktest;

class EntriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        globale::gAcaCode = 0;
        base.exec(QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'N', PAR_NBDEC = 2"));
        base.exec(QStringLiteral("UPDATE ETABLISSEMENT SET ETA_CVS = '2'"));
        supplier = base.insertSupplier(QStringLiteral("BIOCOOP"));
        // BEURRE: 10 at 2, VAT 5.50 %; CAROTTES: 10 at 2, no VAT.
        beurre
            = base.insertArticle(QStringLiteral("BEURRE"), { 10, 2, 2, 1, 0, 0, 0, 0, supplier });
        carottes
            = base.insertArticle(QStringLiteral("CAROTTES"), { 10, 2, 2, 0, 0, 0, 0, 0, supplier });
        dm = std::make_unique<stock::TdmMain>(base.name);
        state.setNbDecimales(2);
        state.FDateTravail = QStringLiteral("15/05/2026");
        state.FPeriode1Debut = QStringLiteral("01/01/2026");
        state.FPeriode3Fin = QStringLiteral("31/12/2026");
        state.FCodeValorisation = QStringLiteral("2");
        state.FActivite = 1;
        state.FDebutAnnee = QStringLiteral("N");
    }
    void TearDown() override
    {
        dm.reset();
        globale::gCodeDomaine.clear();
    }

    // An entry recorded through the engine, dated in the working year.
    qint64 recordEntry(qint64 article, double quantity, double price)
    {
        return base.inSave([&](purchasing::MovementEngine& e) {
            return e.addEntry(
                fixture::entry(article, supplier, quantity, price, 0, QDate(2026, 5, 4)));
        });
    }
    // The entry marked as shown on a confirmed daily sheet and article sheet.
    void markPrinted(qint64 id)
    {
        base.exec(QStringLiteral(
                      "UPDATE MOUVEMENT SET MVT_EDFCJ = 'O', MVT_EDFART = 'O' WHERE MVT_ID = :ID"),
            { { QStringLiteral("ID"), id } });
    }
    // The list positioned on the movement `id`.
    static void select(stock::TfmEntrees& list, qint64 id)
    {
        auto* grid = child<forms::DBGrid>(list, "tsDBgrdEntrees");
        ASSERT_TRUE(grid->dataSet()->locate(QStringLiteral("MVT_ID"), db::Value(id)));
    }
    // The article, quantity and price of an entry, as a user types them.
    static void describe(
        QDialog& d, const QString& article, const QString& quantity, const QString& price)
    {
        pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), article);
        type(d, QStringLiteral("dbedtQuantite"), quantity);
        type(d, QStringLiteral("dbedtPU"), price);
    }
    double article(qint64 id, const char* column) { return base.article(id, column); }
    qint64 movements()
    {
        return base.value(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT")).toInt64();
    }

    fixture::StockDb base;
    qint64 supplier = 0;
    qint64 beurre = 0;
    qint64 carottes = 0;
    std::unique_ptr<stock::TdmMain> dm;
    stock::WorkingState state;
};

} // namespace entriestest
