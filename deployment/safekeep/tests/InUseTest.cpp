// A second workstation during an optimisation or a restore: at one of its steps it attaches
// to the stock database as every program of the suite does (the suite's login, which owns
// the databases) and records a row; it closes its connection then, or keeps it open to the
// operation's end and records another row through it there. Whatever the step, it is
// refused, or every row it was told was saved is still there afterwards; an operation
// that cannot go on says so with its own words and leaves the databases as they were,
// online.
#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <utility>

#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/tests/BackupFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/testing/Printers.h"
#include "platform/testing/SqlHelpers.h"

namespace
{

using safekeep::Engine;
using testing_safekeep::filesBeside;
using testing_safekeep::OnlyTheDatabases;
using testing_safekeep::serverHost;

// The workstation, acting at the step `at`.
struct Workstation {
    Workstation(QString name, QString at, bool keepOpen = false, int run = 0)
        : name(std::move(name))
        , at(std::move(at))
        , keepOpen(keepOpen)
        , run(run)
    {
    }
    QString name; // its database, as it names it
    QString at;
    bool keepOpen;
    int run; // which case: the rows of each are told apart
    QStringList saved; // the rows it was told were saved
    bool refused = false;
    std::unique_ptr<db::Database> held;

    void record(db::Database& d)
    {
        const QString label = QStringLiteral("P%1-%2").arg(run).arg(saved.size() + 1);
        testing_db::exec(d, QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"),
            { { QStringLiteral("L"), label } });
        saved << label;
    }
    void act(const QString& step)
    {
        if (step != at || refused || !saved.isEmpty())
            return;
        auto d = std::make_unique<db::Database>();
        try {
            d->attach(name, db::Credentials::suite());
            record(*d);
        } catch (const db::Error&) {
            refused = true;
            return;
        }
        if (keepOpen)
            held = std::move(d);
    }
    // At the operation's end: a connection kept open records once more, then closes.
    void end()
    {
        if (held)
            record(*held);
        held.reset();
    }
};

enum class Operation { Optimisation, Restore };

class InUse : public testing_safekeep::Backup
{
protected:
    // Every step of the operation, the engine's and its replacement's, in order.
    QStringList stepsOf(Operation operation)
    {
        QStringList steps;
        operate(operation, [&](const QString& step) { steps << step; });
        return steps;
    }
    // One operation, `onStep` called at each step; its failure's text, empty on success.
    QString operate(Operation operation, const std::function<void(const QString&)>& onStep)
    {
        Engine engine(sk, tools);
        engine.onStep = onStep;
        tools.afterStep = onStep;
        try {
            if (operation == Operation::Optimisation)
                engine.optimise(module, safekeep::optimisationFolder(serverHost(), "GAL"));
            else
                engine.restore(module, archive, {}, "", false);
        } catch (const safekeep::Failure& f) {
            return f.text();
        }
        return {};
    }
    qint64 count(const QString& path, const QString& label)
    {
        db::Database d;
        d.attach(nameOf(path), db::Credentials::suite());
        return testing_db::scalar(d,
            QStringLiteral("SELECT COUNT(*) FROM UNITE WHERE UNI_LIBELLE = :L"),
            { { QStringLiteral("L"), label } })
            .toInt64();
    }

    // At each step in turn: one workstation works in the first database and closes its
    // connection, another works in the second and keeps its connection to the end.
    void table(Operation operation)
    {
        const QString inUse = operation == Operation::Optimisation ? safekeep::optimisationInUse()
                                                                   : safekeep::restoreInUse();
        archive = Engine(sk, tools).backup(module, dbs.pathOf(QStringLiteral("svg")), "", false);
        const QStringList steps = stepsOf(operation);
        ASSERT_GE(steps.size(), 10) << steps.join('\n').toStdString();
        int refusals = 0;
        int run = 0;
        for (const QString& step : steps) {
            ++run;
            SCOPED_TRACE(QStringLiteral("at \"%1\"").arg(step).toStdString());
            // A change since the archive, which a restore takes back.
            const QString change = QStringLiteral("S%1").arg(run);
            testing_db::exec(*testing_db::attached(nameOf(second)),
                QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"),
                { { QStringLiteral("L"), change } });
            const std::pair<qint64, qint64> before { units(first), units(second) };
            Workstation closing { nameOf(first), step, false, run };
            Workstation keeping { nameOf(second), step, true, run };
            const QString failure = operate(operation, [&](const QString& s) {
                closing.act(s);
                keeping.act(s);
            });
            keeping.end();
            for (const Workstation* w : { &closing, &keeping }) {
                EXPECT_TRUE(w->refused || !w->saved.isEmpty()) << "the step was not reached";
                for (const QString& label : std::as_const(w->saved))
                    EXPECT_EQ(count(w == &closing ? first : second, label), 1)
                        << label.toStdString() << " was lost";
            }
            deploy::ServerTools watch(serverHost());
            EXPECT_FALSE(watch.isShutDown(first));
            EXPECT_FALSE(watch.isShutDown(second));
            EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
            if (failure.isEmpty()) {
                EXPECT_EQ(count(second, change), operation == Operation::Restore ? 0 : 1);
                continue;
            }
            // Refused: the databases as they were, with what the workstations saved.
            ++refusals;
            EXPECT_EQ(failure, inUse);
            EXPECT_EQ(units(first), before.first + closing.saved.size());
            EXPECT_EQ(units(second), before.second + keeping.saved.size());
            if (operation == Operation::Restore) {
                ASSERT_TRUE(operate(operation, {}).isEmpty());
            }
        }
        // Only a workstation attached when the users are looked for stops an optimisation
        // (at the search in either database, the second one's still open); a restore keeps
        // them out before its first step.
        EXPECT_EQ(refusals, operation == Operation::Optimisation ? 2 : 0);
    }

    QString archive;
};

// Nobody gets into a database kept from its users; one brought back online by hand in the
// middle of an optimisation, and written to, is not replaced.
TEST_F(InUse, ADatabaseChangedDuringAnOptimisationIsNotReplaced)
{
    const qint64 secondBefore = units(second);
    Workstation w { nameOf(first), QStringLiteral("Restauration de ") + first };
    deploy::ServerTools byHand(serverHost());
    const QString failure = operate(Operation::Optimisation, [&](const QString& step) {
        if (step == w.at)
            byHand.bringOnline(first);
        w.act(step);
    });
    ASSERT_EQ(w.saved.size(), 1);
    EXPECT_EQ(failure, safekeep::optimisationInUse());
    EXPECT_EQ(count(first, w.saved.front()), 1);
    EXPECT_EQ(units(second), secondBefore);
    EXPECT_FALSE(byHand.isShutDown(first));
    EXPECT_FALSE(byHand.isShutDown(second));
    EXPECT_EQ(filesBeside(dbs.pathOf(QStringLiteral("WinData/GAL"))), OnlyTheDatabases);
    EXPECT_TRUE(
        QDir(safekeep::optimisationFolder(serverHost(), "GAL")).entryList(QDir::Files).isEmpty());
}

TEST_F(InUse, AnOptimisationLosesNothingOfAWorkstationAtAnyOfItsSteps)
{
    table(Operation::Optimisation);
}

TEST_F(InUse, ARestoreLosesNothingOfAWorkstationAtAnyOfItsSteps)
{
    table(Operation::Restore);
}

} // namespace
