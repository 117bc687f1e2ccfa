#pragma once
#include <QString>

#include "deployment/common/Uninstaller.h"

namespace deploy
{

// Makes an installation kit of the suite in a folder: the catalogue, the descriptions of
// the safekeep database (GDB_SVG) and of the stock application (GAL), the backups of their
// databases taken from the given database files, and the appgate script that installs the
// application's programs (it reads the session's temporary values to find the group's
// drive), with the script that takes them away again when the application is removed; the
// scripts run the appgate installed with setupdesk and removaldesk. The stock application's
// database is restored for every kind but the client one. The kit's folder is its owner's
// alone (0700), and its files, which hold its password and users' password hashes, 0600.
struct KitSource {
    QString stockDatabase; // a stock database file to ship
    QString safekeepDatabase; // an empty safekeep database file to ship
    // A profiles database to ship with the application (its path then goes into the
    // settings entry TORVEL); none when empty.
    QString profilesDatabase;
    QString host; // the server that reads the database files; empty: embedded
    // The folder the kit is read from once installed, when it is written elsewhere (the
    // staging folder of a package); empty: the folder it is written in.
    QString location;
    // A password of the kit, given to its script through the temporary values (the tests'
    // kits keep this one; torvel-demo-kit draws one for each kit).
    QString kitPassword = QStringLiteral("Kit-Secret-9");
};

// Throws core::Failure with a French text when the kit cannot be written.
void makeKit(const QString& folder, const KitSource& source);

} // namespace deploy
