// The floor of the start-up benchmark: a bare main window that attaches the databases named
// (the profiles and the stock databases, as the stock program must), the way the stock
// program's run ends its start-up: "ready" on standard output once the window is shown, then
// the run ends.
//   startup_floor_worker <database>...
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    if (argc < 2)
        return 2;
    QMainWindow window;
    std::vector<std::unique_ptr<db::Database>> databases;
    for (int i = 1; i < argc; ++i) {
        databases.push_back(std::make_unique<db::Database>());
        databases.back()->attach(QString::fromLocal8Bit(argv[i]), db::Credentials::suite());
    }
    window.show();
    QTimer::singleShot(0, &window, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
