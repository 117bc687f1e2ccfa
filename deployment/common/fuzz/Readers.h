#pragma once
#include <QByteArray>
#include <QString>

namespace deploy
{

// The readers of the installation files run on one input, looking up every section, line
// and field: the fuzzers and the test that replays their seeds share them. Each returns the
// number of values read, so that nothing is optimised away.

// The input as a description file (.inf), UTF-8 or Windows-1252.
int readAsDescriptionFile(const QByteArray& input);
// The input as a parameter file written into `folder`, read, then written back.
int readAsParameterFile(const QByteArray& input, const QString& folder);
// Both.
int readAsInstallationFiles(const QByteArray& input, const QString& folder);

} // namespace deploy
