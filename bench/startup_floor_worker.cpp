// The floor of the start-up benchmark: a bare main window that attaches one database, the
// way the stock program's run ends its start-up: "ready" on standard output once the window
// is shown, then the run ends.
//   startup_floor_worker <database>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    if (argc < 2)
        return 2;
    QMainWindow window;
    db::Database database;
    database.attach(QString::fromLocal8Bit(argv[1]), db::Credentials::suite());
    window.show();
    QTimer::singleShot(0, &window, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
