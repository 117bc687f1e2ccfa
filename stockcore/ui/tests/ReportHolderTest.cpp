/*
 * Checks when a report holder lets its edition go on. A small holder opens a query in its
 * constructor, and the test reads the outcome from its modal result, from the message box shown
 * and from whether ibtArticles is still active. The four cases are rows, no rows, no rows but
 * allowed, and a query that cannot be read; each ends with annule(), which must leave everything
 * closed.
 */
#include <gtest/gtest.h>

#include <QMessageBox>

#include "platform/db/DataSet.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/ReportHolder.h"

namespace
{

// A holder of an edition over the units, read in the main data module's ibtArticles.
class UnitsHolder : public stock::ReportHolder
{
public:
    // The SELECT has to be set before openEditionData, which opens the data set and settles the
    // modal result, so a holder is ready or aborted as soon as it is built.
    UnitsHolder(stock::WorkingState& state, stock::TdmMain& dm, const QString& sql,
        bool emptyIsNothingToPrint)
        : ReportHolder(state, dm, { &dm.ibtArticles })
        , units(dm.ibtArticles, QStringLiteral("ibdsUnites"))
    {
        units.setSelectSql(sql);
        openEditionData(units, emptyIsNothingToPrint);
    }
    db::DataSet units;
};

class ReportHolderTest : public stocktest::StockTest
{
};

TEST_F(ReportHolderTest, TheEditionGoesOnOnlyWithRowsToPrintOrWhenEmptyIsAllowed)
{
    exec({ QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')") });
    const QString some = QStringLiteral("SELECT * FROM UNITE");
    // A valid query that matches nothing, to keep "no row" apart from the query below, which fails
    // to open.
    const QString none = QStringLiteral("SELECT * FROM UNITE WHERE UNI_ID < 0");
    const QString broken = QStringLiteral("SELECT * FROM NO_SUCH_TABLE");
    const struct {
        const char* name;
        QString sql;
        bool emptyIsNothingToPrint;
        int result;
        QString box; // null: no box
        bool readingEnded;
    } cases[] = {
        { "rows", some, true, forms::mrOk, {}, false },
        { "no row", none, true, forms::mrAbort, stock::TexteMessage(QStringLiteral("G_009")),
            false },
        { "no row allowed", none, false, forms::mrOk, {}, false },
        { "unreadable", broken, true, forms::mrAbort,
            QStringLiteral("Problème lors de l'ouverture de la table ibdsUnites"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script is set up before the holder, because the box appears while the holder is
        // being constructed.
        forms::ModalScript script;
        if (!c.box.isNull())
            script.answer(QMessageBox::Ok);
        UnitsHolder holder(state, *dm, c.sql, c.emptyIsNothingToPrint);
        EXPECT_EQ(holder.modalResult(), c.result);
        ASSERT_EQ(script.boxes().size(), c.box.isNull() ? 0u : 1u);
        if (!c.box.isNull()) {
            EXPECT_EQ(script.boxes().at(0).text, c.box);
        }
        // Finding no row aborts the edition but leaves ibtArticles active; only the failed opening
        // ends it at once.
        EXPECT_EQ(dm->ibtArticles.active(), !c.readingEnded);
        // Must also work in the last case, where ibtArticles has already ended.
        holder.annule();
        EXPECT_FALSE(dm->ibtArticles.active());
        EXPECT_FALSE(holder.units.active());
    }
}

} // namespace
