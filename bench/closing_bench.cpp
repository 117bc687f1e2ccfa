// The year-end roll-over of a stock database holding N movements: the closing's one save
// (revaluation, archive, carry-over, orders), beside the bare statements that archive and
// delete the same movements. Each run starts from a fresh copy of the same database.
#include <benchmark/benchmark.h>

#include <QFile>

#include "editions/closing/YearEndWrites.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/TestDatabases.h"

namespace
{

// Both benchmarks draw on one fixture, filled once and then only copied, so a run can delete its
// movements without touching the next run's data. Each iteration asks freshYear for its own
// numbered copy, opens one save on it, does its work and commits. Setting the environment
// variable, whatever its value, shrinks the data to 200 movements, and the same constant scales
// the items-processed figures.
const int kLargest = qEnvironmentVariableIsSet("TORVEL_BENCH_SMOKE") ? 200 : 50000;

// One stock database with kLargest movements of 2026 over 300 articles and 40 suppliers.
struct Fixture {
    testing_db::TestDatabases dbs;
    QString file = QStringLiteral("year.fdb");
    Fixture()
    {
        dbs.copy(QStringLiteral("stock"), file);
        // This attachment is local to the constructor, so it has gone out of scope before
        // freshYear copies the file.
        db::Database d;
        d.attach(dbs.nameOf(file), db::Credentials::suite());
        db::Save save(d);
        // Prepares the statement once and executes it n times, with bind given i from 1 to n; all
        // the rows join the one transaction committed at the end.
        auto run
            = [&save](const QString& sql, int n, const std::function<void(db::Query&, int)>& bind) {
                  db::Query q(save.transaction(), sql);
                  for (int i = 1; i <= n; ++i) {
                      bind(q, i);
                      q.execute();
                  }
              };
        run(QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'kg')"), 1,
            [](db::Query&, int) {});
        run(QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (:I, :L)"), 40,
            [](db::Query& q, int i) {
                q.setParam(QStringLiteral("I"), i);
                q.setParam(QStringLiteral("L"), QStringLiteral("Fournisseur %1").arg(i));
            });
        run(QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_LIBELLE, ART_CODE, UNI_ID, TVA_ID, "
                           "ART_STOCKQTE, ART_PMP, ART_DP) VALUES (:I, :L, :C, 1, 1, 10, 2, 2.5)"),
            300, [](db::Query& q, int i) {
                q.setParam(QStringLiteral("I"), i);
                q.setParam(QStringLiteral("L"), QStringLiteral("Article %1").arg(i));
                q.setParam(QStringLiteral("C"), QString::number(100000 + i));
            });
        // Modulo keeps the references within the rows inserted above: articles 1 to 300, suppliers
        // 1 to 40. Movement 300 gets article 1 and supplier 21. Dates run from 1 January to 26
        // December, so every movement stays in 2026.
        run(QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, "
                           "MVT_TYPE, MVT_QUANTITE, MVT_PU, MVT_TVA) "
                           "VALUES (:I, :D, :A, 1, :F, 'E', 2, 1.5, 5.5)"),
            kLargest, [](db::Query& q, int i) {
                q.setParam(QStringLiteral("I"), i);
                q.setParam(QStringLiteral("D"), QDate(2026, 1, 1).addDays(i % 360));
                q.setParam(QStringLiteral("A"), 1 + i % 300);
                q.setParam(QStringLiteral("F"), 1 + i % 40);
            });
        save.commit();
    }
};

Fixture& fixture()
{
    // Built on the first call, which freshYear makes with the timer paused, so filling the
    // database is not measured.
    static Fixture f;
    return f;
}

// A fresh copy of the year, attached; the copy is made while the timing is paused.
std::unique_ptr<db::Database> freshYear(benchmark::State& state, int run)
{
    state.PauseTiming();
    Fixture& f = fixture();
    const QString copy = QStringLiteral("run%1.fdb").arg(run);
    // QFile::copy does not overwrite, and run numbers restart at 1 whenever a benchmark function
    // is entered, so a file left under this name has to go first.
    QFile::remove(f.dbs.pathOf(copy));
    QFile::copy(f.dbs.pathOf(f.file), f.dbs.pathOf(copy));
    auto d = std::make_unique<db::Database>();
    d->attach(f.dbs.nameOf(copy), db::Credentials::suite());
    state.ResumeTiming();
    return d;
}

void YearEndRollOver(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        auto d = freshYear(state, ++run);
        // Declared after the database, the save is destroyed before it; both destructions fall
        // within the timed iteration.
        db::Save save(*d);
        stock::rollOverYear(save, stock::YearEnd { 2026, true, false });
        save.commit();
    }
    state.SetItemsProcessed(state.iterations() * kLargest);
}

// The bare statements: the archive of every movement, its deletion, the tables emptied.
void YearEndBareSql(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        auto d = freshYear(state, ++run);
        db::Save save(*d);
        // The order matters: the archive reads MOUVEMENT, so it must precede the deletion. Its
        // inner joins would drop a movement lacking an article or unit, while the left join keeps
        // one without a supplier.
        for (const char* sql :
            { "INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, HIS_ARTCODE, "
              "HIS_ARTLIBELLE, ACT_ID, HIS_FOU, HIS_TYPE, HIS_QUANTITE, HIS_UNITE, HIS_PU, "
              "HIS_TVA, HIS_COPIE) SELECT m.MVT_DATE, m.MVT_ID, EXTRACT(YEAR FROM m.MVT_DATE), "
              "a.ART_CODE, a.ART_LIBELLE, m.ACT_ID, f.FOU_LIBELLE, m.MVT_TYPE, m.MVT_QUANTITE, "
              "u.UNI_LIBELLE, m.MVT_PU, m.MVT_TVA, 'N' FROM MOUVEMENT m JOIN ARTICLE a ON "
              "a.ART_ID = m.ART_ID JOIN UNITE u ON u.UNI_ID = a.UNI_ID LEFT JOIN FOURNISSEUR f "
              "ON f.FOU_ID = m.FOU_ID",
                "DELETE FROM MOUVEMENT", "UPDATE ARTICLE SET ART_QTEGC = 0", "DELETE FROM LIGNECDE",
                "DELETE FROM COMMANDE" }) {
            db::Query q(save.transaction(), QString::fromLatin1(sql));
            q.execute();
        }
        save.commit();
    }
    state.SetItemsProcessed(state.iterations() * kLargest);
}

BENCHMARK(YearEndRollOver)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(YearEndBareSql)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
