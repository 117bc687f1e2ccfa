// stock: the food and non-food stock program of an establishment, started by the launcher
// with six arguments (login, a placeholder, establishment id, domain code, UAJ, user id)
// and a one-time launch token in its environment.
#include <QApplication>
#include <QStringList>

#include "platform/core/NumberFormat.h"
#include "stock/StockProgram.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    // The arguments as given, Qt's own options taken out by QApplication.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return stock::runStock(arguments);
}
