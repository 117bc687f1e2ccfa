// Every edition of the food stock program, laid out from the demo's rows and again from the
// same rows with each printed text column at its declared length: no text overprints another
// or passes the printable area, and the screen and the PDF file place every text alike. The
// editions of an activity other than food (its daily sheet, the one-amount forecast) have no
// rows in the demo, which installs the food domain alone: their own tests print them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "budget/dailysheet/TrbFCJ.h"
#include "budget/data/TDmBudget.h"
#include "budget/reports/TRbComparaisonBR.h"
#include "budget/reports/TrbBudget.h"
#include "budget/reports/TrbCreditNourriture.h"
#include "budget/reports/TrbRecette.h"
#include "editions/closing/HistoryWrites.h"
#include "editions/closing/TrbHistorique.h"
#include "editions/lists/TrbListeAchatsMarche.h"
#include "editions/lists/TrbListeAjustements.h"
#include "editions/lists/TrbListeArticles.h"
#include "editions/lists/TrbListeEntrees.h"
#include "editions/lists/TrbListeFournisseurs.h"
#include "editions/lists/TrbListeSorties.h"
#include "editions/sheets/TrbFCA.h"
#include "editions/sheets/TrbFCorrE.h"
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
#include "stockcore/onilait/OnilaitPeriods.h"
#include "stockcore/onilait/TrbListeArticlesOnilait.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitD.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitF.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitO.h"
#include "stockcore/onilait/TrbListeeffectifs.h"
#include "stockcore/onilait/TrbTableauOnilait.h"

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
                           DatedChoice chosen = c;
                           chosen.nature = db::firstValue(dm.STOCKDatabase,
                               QStringLiteral("SELECT MIN(MVT_NATURESORTIE) FROM MOUVEMENT"))
                                               .toString();
                           TrbListeSorties holder(state, dm, chosen, TrbListeSorties::Domain::Food);
                           return faultsOf(holder, { &holder.report() });
                       } });
    }
    for (int i = 0; i < TrbListeAjustements::editions().size(); ++i) {
        DatedChoice c;
        c.edition = i;
        c.start = from;
        c.end = to;
        out.push_back(edition<TrbListeAjustements>(QStringLiteral("ajustements %1").arg(i), c));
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
        // Besides, an adjustment and an exit of another nature than food, which the demo
        // does not make, each of the demo's article.
        const QString article = QStringLiteral("(SELECT MIN(ART_ID) FROM ARTICLE)");
        exec({ QStringLiteral(
                   "INSERT INTO NATURESORTIE (NAT_LIBELLE) VALUES ('REPAS DU PERSONNEL')"),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPESORTIE, MVT_NATURESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, "
                           "MVT_STOCKINI) SELECT '2026-10-06', ART_ID, 1, 'S', '2', "
                           "'REPAS DU PERSONNEL', 2, ART_PMP, 5.5, ART_STOCKQTE FROM ARTICLE "
                           "WHERE ART_ID = %1")
                .arg(article),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPECORR, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, "
                           "MVT_OBSERVATION) SELECT '2026-10-06', ART_ID, 1, 'C', 'M', 1, "
                           "ART_PMP, 5.5, ART_STOCKQTE, 'CASSE' FROM ARTICLE WHERE ART_ID = %1")
                .arg(article) });
        // The movements archived, as a closing of their year would.
        exec({ QStringLiteral(
            "INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, HIS_ARTCODE, "
            "HIS_ARTLIBELLE, ACT_ID, HIS_FOU, HIS_MARCODE, HIS_MARLIBELLE, HIS_TYPE, "
            "HIS_TYPECORR, HIS_TYPESORTIE, HIS_NATURESORTIE, HIS_QUANTITE, HIS_UNITE, HIS_PU, "
            "HIS_TVA, HIS_TAXEP, HIS_TAXEM, HIS_RRR, HIS_ESCOMPTE, HIS_STOCKINI, HIS_OBSERVATION, "
            "HIS_ONILAIT, HIS_COPIE) SELECT m.MVT_DATE, m.MVT_ID, 2026, a.ART_CODE, a.ART_LIBELLE, "
            "m.ACT_ID, f.FOU_LIBELLE, 'FRU', 'FRUITS ET LEGUMES', m.MVT_TYPE, m.MVT_TYPECORR, "
            "m.MVT_TYPESORTIE, m.MVT_NATURESORTIE, m.MVT_QUANTITE, u.UNI_LIBELLE, m.MVT_PU, "
            "m.MVT_TVA, 5.5, 0.12, 0, 0, m.MVT_STOCKINI, 'LIVRAISON PARTIELLE', 'N', 'N' "
            "FROM MOUVEMENT m JOIN ARTICLE a ON a.ART_ID = m.ART_ID "
            "JOIN UNITE u ON u.UNI_ID = a.UNI_ID LEFT JOIN FOURNISSEUR f ON f.FOU_ID = "
            "m.FOU_ID") });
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
        // The demo has no contract but a grouped purchase.
        const QStringList withoutRows { QStringLiteral("achats 2") };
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

    // Every column of the stock tables that no key holds at the longest value it can hold:
    // a text longer than a flag or a kind at its declared length, in words of capitals as
    // the users type them; a rate (a number of declared precision below 100) at its largest.
    // Amounts and quantities are kept: they are floating-point columns, of no declared
    // precision, and the columns of larger precision hold amounts (discounts, purchase
    // thresholds) whose largest value no edition's column is drawn for.
    void fillColumnsToTheirLongest()
    {
        const auto columns = testing_db::rows(*stock,
            QStringLiteral(
                "SELECT TRIM(rf.RDB$RELATION_NAME) || '|' || TRIM(rf.RDB$FIELD_NAME) || '|' "
                "|| f.RDB$FIELD_TYPE || '|' || COALESCE(f.RDB$CHARACTER_LENGTH, 0) || '|' "
                "|| COALESCE(f.RDB$FIELD_PRECISION, 0) || '|' || COALESCE(-f.RDB$FIELD_SCALE, 0) "
                "FROM RDB$RELATION_FIELDS rf "
                "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL "
                "AND f.RDB$COMPUTED_BLR IS NULL "
                "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
                "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                "WHERE c.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                "AND s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME) ORDER BY 1"));
        for (const QString& column : columns) {
            const QStringList parts = column.split(QLatin1Char('|'));
            const int type = parts[2].toInt();
            const int length = parts[3].toInt();
            const int precision = parts[4].toInt();
            const int scale = parts[5].toInt();
            QString value;
            if ((type == 14 || type == 37) && length > 3)
                value
                    = QStringLiteral("RPAD('', %1, 'ABCDEFG HIJKLMN OPQRSTU VWXYZ ')").arg(length);
            else if (precision > 0 && scale > 0 && precision - scale <= 2)
                value = QString(precision - scale, QLatin1Char('9')) + QLatin1Char('.')
                    + QString(scale, QLatin1Char('9'));
            if (value.isEmpty())
                continue;
            exec({ QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NOT NULL")
                       .arg(parts[0], parts[1], value) });
        }
    }

    QTemporaryDir dir;
};

TEST_F(DemoEditionsTest, EveryEditionPrintsClearOfItsNeighboursAndWithinThePage)
{
    EXPECT_EQ(faults().join('\n').toStdString(), "");
    fillColumnsToTheirLongest();
    EXPECT_EQ(faults().join('\n').toStdString(), "");
}

} // namespace
