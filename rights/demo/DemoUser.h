#pragma once
#include <QString>

namespace db
{
class Database;
}

namespace rights::demo
{

// What the demo installation gives its user, as rightsdesk would: the user (names in
// upper case), attached to the establishment, default display options ("O", "O", "V"),
// one profile covering the food domain "GAL" and held in the establishment, with the
// right on every menu item of "GAL". Rows that exist are kept; the password is set to
// `password` (hashed) every time. Also points the establishment's "GAL" installation at
// `stockProgram`. All in one save. Throws db::Error, or core::Failure when the
// establishment or its "GAL" installation is missing.
void installDemoUser(db::Database& profiles, const QString& uaj, const QString& login,
    const QString& password, const QString& stockProgram);

// Sets the password of the administrator login TORVEL (hashed), so that the administrator
// can open rightsdesk from the launcher. Throws db::Error, or core::Failure when the login
// is missing.
void setAdministratorPassword(db::Database& profiles, const QString& password);

// A new password of 8 capitals and digits (the login dialog takes at most 8 characters).
QString newDemoPassword();

// Draws the site's own database password (24 capitals and digits) and keeps it in the
// secrets file through the settings facade, unless the site has one already; true when
// one was drawn. The shipped default then serves this site no more.
bool ensureSitePassword();

inline const QString kDemoProfile = QStringLiteral("DEMONSTRATION");

} // namespace rights::demo
