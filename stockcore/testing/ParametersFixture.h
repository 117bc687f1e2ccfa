#pragma once
// A stock database of the year 2026 (periods, working date, a second activity), its main
// data module and working state, for the tests of the working date, periods, establishment,
// activities, categories and headcounts dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/testing/StockTestSupport.h"

namespace paramtest
{

// Types a text key by key (accented letters included) into the focused widget `w`.
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The user goes into `field` and types `text` there.
inline void enter(QLineEdit* field, const QString& text)
{
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::OtherFocusReason);
    field->setText(text);
}

// The focus goes from `from` to `to`, as a user's click on `to` would move it.
inline void leave(QWidget* from, QWidget* to)
{
    QApplication::setActiveWindow(from->window());
    from->setFocus(Qt::OtherFocusReason);
    to->setFocus(Qt::OtherFocusReason);
}

// Picks an item of a combo box as the user does.
inline void pick(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

template <typename W> W* child(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline QString msg(const char* code)
{
    return stock::TexteMessage(QString::fromLatin1(code));
}

class ParametersFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        globale::gUAJ = QStringLiteral("0440001A");
        stockName = dbs.copy(QStringLiteral("stock"));
        stock = std::make_unique<db::Database>(QStringLiteral("verification"));
        stock->attach(stockName, db::Credentials::suite());
        testing_db::exec(*stock,
            {
                QStringLiteral("UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DEBUTANNEE = 'N', "
                               "PAR_DATETRAVAIL = '2026-05-15', "
                               "PAR_PERIODE1DEBUT = '2026-01-01', PAR_PERIODE1FIN = '2026-03-31', "
                               "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-06-30', "
                               "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-31'"),
                QStringLiteral(
                    "INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, "
                    "ACT_SORTIEAUTRE, ACT_MOIS) VALUES (2, 'CENTRE DE LOISIRS', 0, 0, 1)"),
                QStringLiteral("SET GENERATOR GEN_ACTIVITE_ID TO 2"),
            });
        dm = std::make_unique<stock::TdmMain>(stockName);
        state.FDateJour = QStringLiteral("15/05/2026");
        state.FDateTravail = QStringLiteral("15/05/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        state.FPeriode1Debut = QStringLiteral("01/01/2026");
        state.FPeriode3Fin = QStringLiteral("31/12/2026");
        state.FActivite = 1;
        state.FLibelleActivite = QStringLiteral("GESTION ALIMENTAIRE");
    }

    void TearDown() override
    {
        dm.reset();
        stock.reset();
    }

    void exec(const QStringList& statements) { testing_db::exec(*stock, statements); }

    // A value read afresh from the stock database.
    db::Value scalar(const QString& sql) { return testing_db::scalar(*stock, sql); }
    qint64 count(const QString& where)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + where).toInt64();
    }

    // A trigger that refuses every write of one kind to a table, as a failing database would.
    static void refuse(db::Database& d, const QString& table, const QString& event)
    {
        testing_db::exec(d, { QStringLiteral("CREATE EXCEPTION E_REFUS_%1 'refus'").arg(table) });
        db::Save save(d);
        db::Query q(save.transaction(),
            QStringLiteral("CREATE TRIGGER %1_REFUS FOR %1 ACTIVE BEFORE %2 POSITION 10 AS "
                           "BEGIN EXCEPTION E_REFUS_%1; END")
                .arg(table, event));
        q.setParamCheck(false);
        q.execute();
        save.commit();
    }
    void refuse(const QString& table, const QString& event) { refuse(*stock, table, event); }

    testing_db::TestDatabases dbs;
    QString stockName;
    std::unique_ptr<db::Database> stock;
    std::unique_ptr<stock::TdmMain> dm;
    stock::WorkingState state;
    int refreshed = 0;
    std::function<void()> refresh = [this] { ++refreshed; };
};

} // namespace paramtest
