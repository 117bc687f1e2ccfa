#pragma once
#include <QStringList>

namespace milkswitch
{

// The run of milkswitch with the launch line's six arguments; the exit code.
int runMilkswitch(const QStringList& arguments);

} // namespace milkswitch
