#pragma once
#include <QString>

namespace safekeep
{

// The demo's safekeep installation on one workstation: drive "D:" stands for the demo's
// data folder (and "C:" too, so that backups go under it), the local parameter file on it
// names no server (the embedded engine), the safekeep database registers the profiles
// database and the food stock database, and the site's expert-mode secret is drawn once. Settings
// go to the user's own file. Running it again rewrites the parameter file and registers the same
// files again. A given answer tool becomes the one the expert-mode lock starts. Raises
// std::runtime_error with a French text on failure.
void makeDemoInstallation(const QString& dataFolder, const QString& safekeepDatabase,
    const QString& profilesDatabase, const QString& stockDatabase, const QString& uaj,
    const QString& answerTool = {});

} // namespace safekeep
