/*
 * Opens the connection to the stock database and tells whether anything else is attached to it. A
 * connection error ends in a message and false, while the attachment check shows nothing and hands
 * its reason back as text.
 */
#include "milkswitch/TdmMain.h"

#include "milkswitch/Failure.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/kit/MessageDovren.h"
#include "platform/db/Attachments.h"

namespace milkswitch
{

int otherAttachmentCount(db::Database& database)
{
    return int(db::otherAttachments(database).size());
}

TdmMain::TdmMain(AttachmentCounter counter)
    : counter_(std::move(counter))
{
}

bool TdmMain::ConnecteBase(const QString& path)
{
    try {
        // A second call first gives up the current connection, so when the new attach fails the
        // object is left disconnected.
        if (IBDatabase.connected())
            IBDatabase.detach();
        IBDatabase.attach(path, db::Credentials::suite());
        return true;
    } catch (const std::exception& e) {
        AfficheMessage(
            QStringLiteral("Connexion à la BD %1 impossible : ").arg(path) + messageOf(e), mtErreur,
            mbOK);
        return false;
    }
}

QString TdmMain::LitVersion()
{
    // The namespace is needed: inside the class the method of the same name hides the free
    // function.
    return milkswitch::LitVersion(IBDatabase);
}

std::optional<QString> TdmMain::AutresUtilisateurs(const QString& othersText)
{
    try {
        if (counter_(IBDatabase) > 0)
            return othersText;
    } catch (const std::exception& e) {
        // A failed count blocks the change just as a busy database does; only nullopt lets it go
        // ahead.
        return QStringLiteral("Impossible de vérifier que personne d'autre ne travaille sur la "
                              "base : ")
            + messageOf(e);
    }
    return std::nullopt;
}

} // namespace milkswitch
