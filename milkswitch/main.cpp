// milkswitch: the switch-over of an establishment's food stock database to the new
// milk-subsidy categories, started by the launcher with six arguments (login, a
// placeholder, establishment id, domain code, UAJ, user id) and a one-time launch token in
// its environment.
#include <QApplication>
#include <QStringList>

#include "milkswitch/Program.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    db::installTerminationHandling();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return milkswitch::runMilkswitch(arguments);
}
