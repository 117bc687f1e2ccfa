#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Typing.h"
#include "platform/system/Settings.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/articles/ArticlesMenu.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/ReferenceMenu.h"
#include "stockcore/testing/StockTestSupport.h"
#include "stockcore/ui/MenuDispatch.h"

namespace reftest
{

// A copy of the stock database behind the main data module, the working state of a food
// establishment with 2 decimals valued at the weighted average price, and the global
// bookmarks empty.
class ReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
        name = dbs.copy(QStringLiteral("stock"));
        dm = std::make_unique<stock::TdmMain>(name);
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
        dm.reset();
        globale::gCodeDomaine.clear();
    }

    // Statements of this workstation, committed.
    void exec(const QStringList& statements) { testing_db::exec(dm->STOCKDatabase, statements); }
    // Another workstation's connection to the same database.
    std::unique_ptr<db::Database> otherWorkstation() { return attached(name); }

    db::Value scalar(const QString& sql) { return testing_db::scalar(dm->STOCKDatabase, sql); }
    int count(const QString& sql) { return scalar(sql).toInt(); }

    // The handler of a menu item, run as the main form runs it.
    void runMenuItem(const QString& item)
    {
        stock::registerReferenceMenuHandlers();
        stock::registerArticlesMenuHandlers();
        const stock::MenuHandler* handler = stock::menuHandler(item);
        ASSERT_NE(handler, nullptr) << item.toStdString();
        stock::MenuContext context { nullptr, state, *dm, {}, {} };
        (*handler)(context);
    }

    testing_db::TestDatabases dbs;
    QString name;
    stock::WorkingState state;
    std::unique_ptr<stock::TdmMain> dm;
};

template <typename W = QWidget> W* child(const QObject& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

inline void click(const QObject& parent, const QString& name)
{
    if (auto* b = child<QAbstractButton>(parent, name))
        b->click();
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

} // namespace reftest
