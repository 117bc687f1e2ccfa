#pragma once
#include <QByteArray>
#include <QString>

namespace deploy
{

// Reads one input as a description file and as a parameter file (written into `folder`),
// looking up every section, line and field: the fuzzer and the test that replays its
// seeds share it. Returns the number of values read, so that nothing is optimised away.
int readAsInstallationFiles(const QByteArray& input, const QString& folder);

} // namespace deploy
