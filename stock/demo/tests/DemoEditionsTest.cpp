// Every edition of the food stock program, laid out from the demo's rows and again from the
// same rows with each printed text column at its declared length: no text overprints another
// or passes the printable area, and the screen and the PDF file place every text alike.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "budget/dailysheet/TrbFCJ.h"
#include "budget/data/TDmBudget.h"
#include "budget/reports/TRbComparaisonBR.h"
#include "budget/reports/TrbBudget.h"
#include "budget/reports/TrbCreditNourriture.h"
#include "budget/reports/TrbRecette.h"
#include "editions/lists/TrbListeAchatsMarche.h"
#include "editions/lists/TrbListeArticles.h"
#include "editions/lists/TrbListeEntrees.h"
#include "editions/lists/TrbListeFournisseurs.h"
#include "editions/lists/TrbListeSorties.h"
#include "editions/sheets/TrbFicheArticle.h"
#include "editions/sheets/TrbFicheFournisseur.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/report/testing/ReportTesting.h"
#include "purchasing/movements/TrbInventaire.h"
#include "purchasing/orders/TrbBonCommande.h"
#include "purchasing/orders/TrbRestesALivrer.h"
#include "stock/demo/DemoRevenue.h"
#include "stock/demo/tests/DemoTest.h"
#include "stockcore/base/TdmMain.h"

namespace
{

using namespace stock;

// One edition: its name and what lays it out, giving the reports it prints (none when it has
// nothing to print).
struct Edition {
    QString name;
    std::function<QStringList(WorkingState&, TdmMain&)> check;
};

// The faults of the reports of a holder ready to print.
template <typename Holder>
QStringList faultsOf(Holder& holder, std::vector<report::Report*> reports)
{
    if (holder.modalResult() != forms::mrOk)
        return { QStringLiteral("nothing to print") };
    QStringList out;
    for (report::Report* r : reports) {
        const report::Document doc = r->layout();
        out << report_testing::layoutFaults(doc) << report_testing::outputsPlaceAlike(doc);
    }
    holder.annule();
    return out;
}

template <typename Holder, typename... Args> Edition edition(const QString& name, Args... args)
{
    return { name, [=](WorkingState& state, TdmMain& dm) {
                Holder holder(state, dm, args...);
                return faultsOf(holder, { &holder.report() });
            } };
}

std::vector<Edition> editions()
{
    const QDate from(2026, 1, 1);
    const QDate to(2026, 12, 31);
    std::vector<Edition> out;
    for (const QChar kind : { u'A', u'L', u'C' }) {
        InventoryChoice c;
        c.kind = kind;
        c.withZero = true;
        out.push_back(edition<TrbInventaire>(QStringLiteral("inventaire ") + kind, c));
    }
    using Articles = TrbListeArticles::Kind;
    for (const auto& [name, kind] : { std::pair { "articles", Articles::All },
             std::pair { "articles annuelle", Articles::Yearly },
             std::pair { "articles minimum", Articles::Minimum } })
        out.push_back({ QString::fromLatin1(name), [kind](WorkingState& state, TdmMain& dm) {
                           TrbListeArticles holder(state, dm, kind, true, true);
                           return faultsOf(holder, { &holder.report() });
                       } });
    for (int i = 0; i < TrbListeEntrees::editions().size(); ++i) {
        DatedChoice c;
        c.edition = i;
        c.start = from;
        c.end = to;
        out.push_back(edition<TrbListeEntrees>(QStringLiteral("entrées %1").arg(i), c));
    }
    for (int i = 0; i < TrbListeSorties::editions(TrbListeSorties::Domain::Food).size(); ++i) {
        DatedChoice c;
        c.edition = i;
        c.start = from;
        c.end = to;
        out.push_back({ QStringLiteral("sorties %1").arg(i), [c](WorkingState& state, TdmMain& dm) {
                           TrbListeSorties holder(state, dm, c, TrbListeSorties::Domain::Food);
                           return faultsOf(holder, { &holder.report() });
                       } });
    }
    for (const bool days : { false, true })
        out.push_back(edition<TrbListeFournisseurs>(
            days ? QStringLiteral("jours de livraison") : QStringLiteral("fournisseurs"), days,
            true, QStringList()));
    for (int i = 0; i < TrbListeAchatsMarche::editions().size(); ++i)
        out.push_back({ QStringLiteral("achats %1").arg(i), [i](WorkingState& state, TdmMain& dm) {
                           const int contract = db::firstValue(
                               dm.STOCKDatabase, QStringLiteral("SELECT MIN(MAR_ID) FROM MARCHE"))
                                                    .toInt();
                           TrbListeAchatsMarche holder(state, dm, i, contract, false);
                           return faultsOf(holder, { &holder.report() });
                       } });
    {
        ArticleCardChoice c;
        c.start = from;
        c.end = to;
        c.newCard = false;
        out.push_back(edition<TrbFicheArticle>(QStringLiteral("fiche article"), c));
    }
    out.push_back(
        { QStringLiteral("fiche fournisseur"), [from, to](WorkingState& state, TdmMain& dm) {
             SupplierSheetChoice c;
             c.start = from;
             c.end = to;
             c.allTicked = true;
             db::readEachRow(dm.STOCKDatabase, QStringLiteral("SELECT FOU_ID FROM FOURNISSEUR"), {},
                 [&c](const db::Query& q) { c.suppliers.push_back(q.field(0).toInt()); });
             TrbFicheFournisseur holder(state, dm, c);
             return faultsOf(holder, { &holder.report() });
         } });
    {
        PurchaseOrderSelection s;
        out.push_back(edition<TrbBonCommande>(QStringLiteral("bons de commande"), s));
        for (const bool bySupplier : { false, true })
            out.push_back(edition<TrbRestesALivrer>(
                QStringLiteral("restes à livrer %1").arg(bySupplier), s, bySupplier));
    }
    out.push_back(
        { QStringLiteral("feuille de consommation"), [](WorkingState& state, TdmMain& dm) {
             const QDate day
                 = db::firstValue(dm.STOCKDatabase, QStringLiteral("SELECT MAX(FCJ_DATE) FROM FCJ"))
                       .toDate();
             budget::TrbFCJ holder(state, dm, day, true);
             return faultsOf(
                 holder, { &holder.ppReportFCJ, &holder.ppReportFCJ2, &holder.ppReportFCJ3 });
         } });
    out.push_back(edition<budget::TrbBudget>(QStringLiteral("prévisions de recette")));
    out.push_back(
        { QStringLiteral("recette"), [](WorkingState& state, TdmMain& dm) {
             budget::TrbRecette holder(state, dm);
             return faultsOf(holder, { &holder.report1(), &holder.report2(), &holder.report3() });
         } });
    out.push_back({ QStringLiteral("crédit nourriture"), [](WorkingState& state, TdmMain& dm) {
                       budget::TrbCreditNourriture holder(state, dm);
                       return faultsOf(holder, { &holder.report1(), &holder.report2() });
                   } });
    out.push_back({ QStringLiteral("comparaison"), [](WorkingState& state, TdmMain& dm) {
                       budget::TDmBudget budget(dm, state);
                       budget::TRbComparaisonBR holder(state, dm, budget);
                       return faultsOf(holder, { &holder.report() });
                   } });
    return out;
}

class DemoEditionsTest : public demotest::DemoTest
{
protected:
    void SetUp() override
    {
        globale::gUAJ = QStringLiteral("0999999Z");
        DemoTest::SetUp();
        demo::seedDemoStock(*dm, state, demotest::kToday, demo::DemoPast::LastMonth);
        demo::seedDemoRevenue(*dm, state, dir.filePath(QStringLiteral("dovren")), globale::gUAJ);
        // What the demo leaves for the user to do, done, so that the editions of its results
        // have rows: the order validated by its printed purchase order (its lines still to
        // deliver), the article at its minimum stock, the entries not yet on a supplier sheet,
        // the food credit of the last sheet, on the demo's working date.
        exec({ QStringLiteral("UPDATE LIGNECDE SET LIG_ETAT = 'V'"),
            QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = 'V'"),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKMINI = ART_STOCKQTE"),
            QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFFOU = 'N' WHERE MVT_TYPE = 'E'") });
        state.FDateCN = scalar(QStringLiteral("SELECT MAX(FCJ_DATE) FROM FCJ")).toDate();
        state.FDateTravail = demotest::kToday.toString(QStringLiteral("dd/MM/yyyy"));
    }
    void TearDown() override
    {
        DemoTest::TearDown();
        globale::gUAJ.clear();
    }

    // Each edition in turn: what it prints wrong.
    QStringList faults()
    {
        // The demo has no exits but food ones, and no contract but a grouped purchase.
        const QStringList withoutRows { QStringLiteral("sorties 3"), QStringLiteral("sorties 4"),
            QStringLiteral("sorties 5"), QStringLiteral("achats 2") };
        QStringList out;
        for (const Edition& e : editions()) {
            forms::ModalScript script;
            if (withoutRows.contains(e.name))
                script.answer(QMessageBox::Ok);
            const QStringList faults = e.check(state, *dm);
            if (withoutRows.contains(e.name)) {
                EXPECT_EQ(faults, QStringList { QStringLiteral("nothing to print") })
                    << e.name.toStdString();
                continue;
            }
            for (const QString& fault : faults)
                out << e.name + QStringLiteral(": ") + fault;
        }
        return out;
    }

    // Every text column of the stock tables that no key holds, longer than a flag or a kind,
    // at its declared length: words of capitals, as the users type them.
    void fillTextColumnsToTheirLength()
    {
        const auto columns = testing_db::rows(*stock,
            QStringLiteral(
                "SELECT TRIM(rf.RDB$RELATION_NAME) || '|' || TRIM(rf.RDB$FIELD_NAME) || '|' "
                "|| f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf "
                "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL "
                "AND f.RDB$FIELD_TYPE IN (14, 37) AND f.RDB$COMPUTED_BLR IS NULL "
                "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
                "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                "WHERE c.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                "AND s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME) ORDER BY 1"));
        for (const QString& column : columns) {
            const QStringList parts = column.split(QLatin1Char('|'));
            const int length = parts[2].toInt();
            if (length <= 3)
                continue; // flags and kinds ("O", "GC"...), which choose the rows

            exec({ QStringLiteral("UPDATE %1 SET %2 = RPAD('', %3, 'ABCDEFG HIJKLMN OPQRSTU "
                                  "VWXYZ ') WHERE %2 IS NOT NULL")
                       .arg(parts[0], parts[1])
                       .arg(length) });
        }
    }

    QTemporaryDir dir;
};

TEST_F(DemoEditionsTest, EveryEditionPrintsClearOfItsNeighboursAndWithinThePage)
{
    EXPECT_EQ(faults().join('\n').toStdString(), "");
    fillTextColumnsToTheirLength();
    EXPECT_EQ(faults().join('\n').toStdString(), "");
}

} // namespace
