#pragma once
// The fixture of the stock program's tests: a fresh copy of the stock database made from
// sql/, a connection of the test's own to it, the main data module and a working state;
// the helpers that look at the database and drive the dialogs as a user does. A feature
// whose tests start from rows of their own derives from StockTest and writes them between
// copyStock() and openDataModule(). purchasing/testing/EngineFixture.h is the movement
// engine's fixture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/db/Database.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"
#include "platform/forms/tests/Typing.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stocktest
{

using testing_db::attached;

// Rows in every table that the main data module reads, beside the delivered ones.
inline void fillStock(db::Database& d)
{
    testing_db::exec(d,
        {
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('litre')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_LIBELLE) VALUES ('Réserve')"),
            QStringLiteral("INSERT INTO TAXEM (TXM_LIBELLE, TXM_TAUX) VALUES ('Taxe lait', 0.02)"),
            QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('Taxe 2', 2)"),
            QStringLiteral("INSERT INTO NATURESORTIE (NAT_LIBELLE) VALUES ('Dégustation')"),
            QStringLiteral("INSERT INTO JUSTIFICATIF (JUS_LIBELLE) VALUES ('Bon de sortie')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES ('Laiterie du Val')"),
            QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID, "
                           "TAX_ID, TXM_ID, FOU_ID, "
                           "ART_STOCKQTE) VALUES ('LAI01', 'Lait entier', 1, 1, 1, 2, 1, 1, 10)"),
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
                "VALUES ('M01', 'Produits laitiers', '2026-01-01', '2026-12-31', 'GC')"),
            QStringLiteral(
                "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA) VALUES (1, 1, 1, 500)"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600001, 1, 'A', '2026-03-02')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                           "LIG_QTELIVREE, LIG_ETAT) "
                           "VALUES (202600001, 1, '2026-03-09', 40, 0, 'A')"),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, "
                           "MVT_TYPE, MVT_QUANTITE, MVT_TVA, "
                           "MVT_PU) VALUES ('2026-03-02', 1, 1, 1, 1, 'E', 10, 5.5, 0.9)"),
            QStringLiteral("INSERT INTO ACTIVITE (ACT_LIBELLE) VALUES ('CENTRE DE LOISIRS')"),
            QStringLiteral("INSERT INTO JOURSREELS (ACT_ID, JRF_NUMPER, JRF_NUMMOIS, JRF_NBJRMOIS) "
                           "VALUES (1, 1, 1, 3)"),
            QStringLiteral(
                "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                "VALUES ('J', 2, 1, '2026-03-02', 210)"),
            QStringLiteral("INSERT INTO FCJ (FCJ_DATE, FCJ_NBREPMIDI) VALUES ('2026-03-02', 210)"),
            QStringLiteral(
                "INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, HIS_ARTCODE, ACT_ID, "
                "HIS_TYPE, "
                "HIS_QUANTITE, HIS_TVA) VALUES ('2025-06-02', 1, 2025, 'LAI01', 1, 'E', 8, 5.5)"),
        });
}

// The same value for the purpose of a test: numbers by value, dates by day, text as text.
inline bool sameValue(const db::Value& have, const db::Value& want)
{
    if (want.isNull() || have.isNull())
        return want.isNull() && have.isNull();
    switch (want.kind()) {
    case db::Value::Kind::Double:
    case db::Value::Kind::Numeric:
        return qAbs(have.toDouble() - want.toDouble()) < 1e-9;
    case db::Value::Kind::Date:
    case db::Value::Kind::Timestamp:
        return have.toDateTime() == want.toDateTime();
    case db::Value::Kind::Integer:
        return have.toInt64() == want.toInt64();
    default:
        return have.toString() == want.toString();
    }
}

class StockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        copyStock();
        openDataModule();
    }
    void TearDown() override
    {
        dm.reset();
        stock.reset();
    }

    // A fresh copy of the stock database, and the test's own connection to it.
    void copyStock()
    {
        stockName = dbs.copy(QStringLiteral("stock"));
        stock = attached(stockName, QStringLiteral("verification"));
    }
    // The main data module on the copy; it reads the parameters as they are now.
    void openDataModule() { dm = std::make_unique<stock::TdmMain>(stockName); }

    // Statements committed together, on the test's connection.
    void exec(const QStringList& statements) { testing_db::exec(*stock, statements); }
    // A value read afresh.
    db::Value scalar(const QString& sql) { return testing_db::scalar(*stock, sql); }
    // The rows of `from`: a table, followed by a WHERE clause if need be.
    qint64 count(const QString& from)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from).toInt64();
    }
    // Another workstation's connection, and statements committed there.
    std::unique_ptr<db::Database> otherWorkstation() { return attached(stockName); }
    void elsewhere(const QStringList& statements)
    {
        testing_db::exec(*otherWorkstation(), statements);
    }
    // Every write of one kind to a table fails from now on.
    void refuse(const QString& table, const QString& event)
    {
        testing_db::refuseWrites(*stock, table, event);
    }
    static void refuse(db::Database& d, const QString& table, const QString& event)
    {
        testing_db::refuseWrites(d, table, event);
    }

    // The handler of a menu item, run as the main form runs it. The feature's test has
    // registered its handlers.
    void runMenuItem(const QString& item, QWidget* mainWindow = nullptr)
    {
        const stock::MenuHandler* handler = stock::menuHandler(item);
        ASSERT_NE(handler, nullptr) << item.toStdString();
        stock::MenuContext context { mainWindow, state, *dm, {}, refresh };
        (*handler)(context);
    }

    testing_db::TestDatabases dbs;
    QString stockName;
    std::unique_ptr<db::Database> stock;
    std::unique_ptr<stock::TdmMain> dm;
    stock::WorkingState state;
    // What the menus' refresh was asked for.
    int refreshed = 0;
    std::function<void()> refresh = [this] { ++refreshed; };
};

// The year 2026 with its three periods and working date, and a second activity: the
// parameters and activities dialogs' tests.
class ParametersTest : public StockTest
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        globale::gUAJ = QStringLiteral("0440001A");
        copyStock();
        exec({
            QStringLiteral("UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DEBUTANNEE = 'N', "
                           "PAR_DATETRAVAIL = '2026-05-15', "
                           "PAR_PERIODE1DEBUT = '2026-01-01', PAR_PERIODE1FIN = '2026-03-31', "
                           "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-06-30', "
                           "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-31'"),
            QStringLiteral("INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, "
                           "ACT_SORTIEAUTRE, ACT_MOIS) VALUES (2, 'CENTRE DE LOISIRS', 0, 0, 1)"),
            QStringLiteral("SET GENERATOR GEN_ACTIVITE_ID TO 2"),
        });
        openDataModule();
        state.FDateJour = QStringLiteral("15/05/2026");
        state.FDateTravail = QStringLiteral("15/05/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        state.FPeriode1Debut = QStringLiteral("01/01/2026");
        state.FPeriode3Fin = QStringLiteral("31/12/2026");
        state.FActivite = 1;
        state.FLibelleActivite = QStringLiteral("GESTION ALIMENTAIRE");
    }
};

// A food establishment with 2 decimals valued at the weighted average price, a lock
// timeout of one second and the global bookmarks empty: the reference lists' and the
// articles' tests.
class ReferenceTest : public StockTest
{
protected:
    void SetUp() override
    {
        sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
        // The printed editions carry the day they are printed: the references were drawn on
        // this one.
        core::Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        StockTest::SetUp();
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        globale::gSignet.clear();
        globale::gSignetArticle.clear();
        globale::gSignetFournisseur.clear();
        state.setNbDecimales(2);
        state.FDateTravail = QStringLiteral("02/03/2026");
        state.FCodeValorisation = QStringLiteral("2");
        state.FAppelDepuisArticle = false;
    }
    void TearDown() override
    {
        StockTest::TearDown();
        globale::gCodeDomaine.clear();
    }
};

// The widget of that name under `parent`; a test failure when there is none.
template <typename W = QWidget> W* child(const QObject& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}
template <typename W = QWidget> W* child(const QObject& parent, const char* name)
{
    return child<W>(parent, QString::fromLatin1(name));
}

inline void click(const QObject& parent, const QString& name)
{
    if (auto* b = child<QAbstractButton>(parent, name))
        b->click();
}

// Replaces what an edit holds by a text pasted with Ctrl+V.
inline void paste(const QObject& parent, const QString& name, const QString& text)
{
    if (auto* e = child<QLineEdit>(parent, name))
        pasteText(e, text);
}

// Replaces what an edit holds by a text typed key by key.
inline void type(const QObject& parent, const QString& name, const QString& text)
{
    if (auto* e = child<QLineEdit>(parent, name)) {
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            typeText(e, text);
    }
}

// Types into a cell of an editable grid (columns and rows from 1) and ends the edit.
inline void typeInCell(forms::EditGrid* grid, int col, int row, const QString& text)
{
    QApplication::setActiveWindow(grid->window());
    grid->setFocus();
    ASSERT_TRUE(grid->setCurrentCell(col, row));
    ASSERT_TRUE(grid->editCurrentCell());
    grid->cellEditor()->selectAll();
    typeText(grid->cellEditor(), text);
    grid->endEdit();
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

// A text of the message catalogue.
inline QString msg(const char* code)
{
    return stock::TexteMessage(QString::fromLatin1(code));
}

} // namespace stocktest
