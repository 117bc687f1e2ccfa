#pragma once
#include <QString>
#include <QStringList>

namespace startdesk
{

// Starts a module's program file with its arguments, as its own process (no shell: each
// argument reaches the program as it is), in the launcher's current folder, with the
// launch token `jeton` (when given) in its environment only. Returns a
// value above 32 when it started, else the code of the failure: 2 file not found, 3 path
// not found, 5 access refused, 11 not a program this system can run.
int LanceProgramme(
    const QString& fichierExe, const QStringList& arguments, const QString& jeton = {});

// The detail line of a failure code ("code erreur : 2 --> fichier non trouvé").
QString DetailErreurLancement(int code);

// The whole message of a failed launch.
QString MessageErreurLancement(const QString& fichierExe, int code);

} // namespace startdesk
