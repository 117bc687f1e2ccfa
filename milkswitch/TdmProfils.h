#pragma once
#include <QString>

#include "platform/db/Database.h"

namespace milkswitch
{

// The profiles database during the start-up: milkswitch reads only the installation row
// of its establishment and domain.
class TdmProfils
{
public:
    // Reads the profiles path from the settings and connects; false after saying why.
    bool Connecte();
    // The stock database's path and the help file of the run; false after saying why.
    bool LitInstallation();

    db::Database PROFILSDatabase { QStringLiteral("PROFILSDatabase") };
};

// The help file of the installation row made the switch-over's own: the first
// "stock_alimentaire", in any case, becomes "bascule_onilait".
QString fichierAide(const QString& ficAide);

} // namespace milkswitch
