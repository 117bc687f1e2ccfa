// Stands for a program of the suite busy in a save when it is asked to end: installs the
// programs' handling of SIGTERM and SIGINT, attaches to the database named by its argument,
// inserts an establishment of code "0999999S" without committing, says "pret" on its
// standard output and waits in its event loop.
#include <QCoreApplication>

#include <cstdio>

#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Termination.h"
#include "platform/db/Transaction.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    if (argc != 2)
        return 2;
    db::installTerminationHandling();
    db::Database database(QStringLiteral("probe"));
    database.attach(QString::fromLocal8Bit(argv[1]), db::Credentials::suite());
    db::Transaction save(database, db::TransactionOptions::save(), QStringLiteral("save"));
    db::Query insert(save, QStringLiteral("INSERT INTO ETAB (UAJ) VALUES ('0999999S')"));
    insert.execute();
    std::puts("pret");
    std::fflush(stdout);
    return app.exec();
}
