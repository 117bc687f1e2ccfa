#pragma once
#include <QString>

#include <functional>
#include <optional>

#include "platform/db/Database.h"

namespace milkswitch
{

// The other attachments of the connection's database (db::otherAttachments; every program of
// the suite attaches as the same login: attachments are counted, not users). Throws when they
// cannot be listed.
int otherAttachmentCount(db::Database& database);

inline const QString kAutresUtilisateursLancement
    = QStringLiteral("Impossible de lancer la bascule. D'autres utilisateurs travaillent sur la "
                     "Gestion Alimentaire de l'établissement.");
inline const QString kAutresUtilisateursValidation
    = QStringLiteral("Impossible de valider la bascule. D'autres utilisateurs travaillent sur la "
                     "Gestion Alimentaire de l'établissement.");

// milkswitch's connection to the stock database of the establishment.
class TdmMain
{
public:
    using AttachmentCounter = std::function<int(db::Database&)>;
    explicit TdmMain(AttachmentCounter counter = otherAttachmentCount);

    // Connects to the stock database; false after the message.
    bool ConnecteBase(const QString& path);
    QString LitVersion();
    // Why the database must not be changed now: `othersText` while another program is
    // attached, the reason when the attachments cannot be listed; nothing when milkswitch
    // is alone.
    std::optional<QString> AutresUtilisateurs(const QString& othersText);

    db::Database IBDatabase { QStringLiteral("IBDatabase") };

private:
    AttachmentCounter counter_;
};

} // namespace milkswitch
