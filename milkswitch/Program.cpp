#include "milkswitch/Program.h"

#include <QApplication>

#include <memory>

#include "milkswitch/Globale.h"
#include "milkswitch/TMainForm.h"
#include "milkswitch/TdmMain.h"
#include "milkswitch/TdmProfils.h"
#include "platform/forms/Translation.h"
#include "platform/system/SingleInstance.h"
#include "rights/toolbox/LaunchLine.h"

namespace milkswitch
{

namespace
{

// Reads the launch line and checks the identity it names; the installation row gives the
// stock database. False after saying why.
bool VerifieParametresLancement(const QStringList& arguments)
{
    auto profils = std::make_unique<TdmProfils>();
    const auto ligne = rights::checkLaunchLine(arguments,
        { QStringLiteral("Erreur lors du lancement de la bascule Onilait :\r\n   nombre de "
                         "paramètres de lancement erroné"),
            QStringLiteral("Erreur lors du lancement de la bascule Onilait\r\n   paramètres de "
                           "lancement erronés") },
        [&profils]() -> db::Database* {
            return profils->Connecte() ? &profils->PROFILSDatabase : nullptr;
        });
    if (!ligne)
        return false;
    globale::gLogin = ligne->login;
    globale::gEtabId = ligne->etabId;
    globale::gCodeDomaine = ligne->codeDomaine;
    globale::gUAJ = ligne->uaj;
    globale::gUtilisateurId = ligne->utilisateurId;
    return profils->LitInstallation();
}

} // namespace

int runMilkswitch(const QStringList& arguments)
{
    // One run per user: a later start ends without a word (nobody is brought forward).
    sys::SingleInstance single(QStringLiteral("milkswitch"));
    if (!single.start())
        return 0;
    forms::installFrenchTranslation();
    QApplication::setApplicationName(QStringLiteral("Bascule Onilait"));
    QApplication::setApplicationDisplayName(QStringLiteral("Bascule Onilait"));
    if (!VerifieParametresLancement(arguments))
        return 0;
    TdmMain dmMain;
    if (!dmMain.ConnecteBase(globale::gCheminBase))
        return 0;
    TMainForm main(dmMain);
    if (!main.FormCreate())
        return 0;
    main.showMaximized();
    return QApplication::exec();
}

} // namespace milkswitch
