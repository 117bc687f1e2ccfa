// The purchase orders of N pending orders of 20 lines each, every order read and written
// to its own PDF file, over a real stock database.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"
#include "purchasing/orders/PurchaseOrderExport.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace
{

// Also the largest size of the benchmark: a size above it would ask for order numbers that the
// fixture never inserts.
constexpr int kOrders = 200;
// Both the number of articles and the lines of an order: each order has one line for each article.
constexpr int kLines = 20;

// One database with kOrders pending orders, made once per run.
struct Fixture {
    testing_db::TestDatabases dbs;
    // Declared after dbs, since members are initialised in that order and the copy is made through
    // it.
    QString name = dbs.copy(QStringLiteral("stock"));
    Fixture()
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
        db::Save save(d);
        // Prepares its statement again for each row, which costs nothing to the figures: the
        // database is filled before the timed loop starts.
        auto run = [&](const QString& sql, const db::Query::Params& params) {
            db::Query q(save.transaction(), sql);
            q.setParams(params);
            q.execute();
        };
        run(QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'kilogramme')"), {});
        for (int f = 1; f <= 10; ++f)
            run(QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE, FOU_CODEPOSTAL, "
                               "FOU_VILLE) VALUES (:I, :L, 1250, 'ANNECY')"),
                { { QStringLiteral("I"), f },
                    { QStringLiteral("L"), QStringLiteral("Fournisseur n° %1 é").arg(f) } });
        for (int a = 1; a <= kLines; ++a)
            run(QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, "
                               "TVA_ID) VALUES (:I, :C, :L, 1, 1)"),
                { { QStringLiteral("I"), a }, { QStringLiteral("C"), QString::number(1000 + a) },
                    { QStringLiteral("L"), QStringLiteral("Crème fraîche n° %1").arg(a) } });
        for (int o = 1; o <= kOrders; ++o) {
            // 202600001 to 202600200. PurchaseOrdersToPdf builds the same numbers again from the
            // same base, so the two must change together.
            const qint64 cdeId = 202600000 + o;
            // The remainder spreads the orders evenly, 20 to a supplier: order 9 goes to supplier
            // 10, order 10 to supplier 1.
            run(QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) "
                               "VALUES (:I, :F, 'A', '2026-05-04')"),
                { { QStringLiteral("I"), cdeId }, { QStringLiteral("F"), 1 + o % 10 } });
            // Values vary by line: dates from 18 to 20 May, quantities from 2.5 to 21.5, prices
            // from 2.00 to 25.75.
            for (int a = 1; a <= kLines; ++a)
                run(QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                                   "LIG_PU, LIG_QTELIVREE, LIG_ETAT, LIG_OBSERVATION) VALUES "
                                   "(:I, :A, :D, :Q, :P, 0, 'A', 'Livraison avant 7h')"),
                    { { QStringLiteral("I"), cdeId }, { QStringLiteral("A"), a },
                        { QStringLiteral("D"), QDate(2026, 5, 18).addDays(a % 3) },
                        { QStringLiteral("Q"), 1.5 + a },
                        { QStringLiteral("P"), 0.75 + a * 1.25 } });
        }
        // The benchmark opens the database by its name, apart from this attachment, so the rows
        // must be committed to be seen there.
        save.commit();
    }
};

Fixture& fixture()
{
    // Built at the first call and kept to the end of the process, so all sizes read the same
    // database.
    static Fixture f;
    return f;
}

void PurchaseOrdersToPdf(benchmark::State& state)
{
    stock::TdmMain dm(fixture().name);
    stock::WorkingState working;
    std::vector<qint64> numbers;
    // At size 0 the list stays empty and the loop times the fixed cost of a call; 0 files written
    // is then the expected count.
    for (int o = 1; o <= state.range(0); ++o)
        numbers.push_back(202600000 + o);
    QTemporaryDir dir;
    for (auto _ : state) {
        const stock::ExportOutcome outcome = stock::exportPurchaseOrders(working, dm, numbers,
            QStringLiteral("A"), dir.path() + QStringLiteral("/"), QStringLiteral("0123456X"),
            QStringLiteral("GAL"));
        // The count is checked too, so that an order left out without a reported failure does not
        // pass for a fast run.
        if (outcome.failed || outcome.written != int(numbers.size()))
            state.SkipWithError("the PDF files could not be written");
    }
    state.counters["files"] = double(numbers.size());
    // An item is an order, not one of its 20 lines.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(PurchaseOrdersToPdf)->Arg(0)->Arg(20)->Arg(kOrders)->Unit(benchmark::kMillisecond);
