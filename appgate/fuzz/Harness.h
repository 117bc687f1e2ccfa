#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace appgate::fuzz
{

struct Outcome {
    int status = 0; // as Session::run
    QStringList log; // the trace of the run
};

// Runs the bytes of a script file as appgate would, with every effect kept in `sandbox`
// (emptied before the run): files are named inside it, the settings file lies in it,
// nothing is started or mounted, no pause is made, boxes answer with their first button,
// and the run is bounded in steps, depth and sizes so that any script ends quickly.
Outcome runSandboxed(const QByteArray& script, const QString& sandbox);

} // namespace appgate::fuzz
