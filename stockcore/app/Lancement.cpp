#include "stockcore/app/Lancement.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Messages.h"
#include "platform/system/SingleInstance.h"
#include "rights/toolbox/LaunchToken.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

namespace stock
{
namespace
{

std::optional<int> entier(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        forms::error(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(text));
        return std::nullopt;
    }
    return value;
}

std::unique_ptr<sys::SingleInstance>& instance()
{
    static std::unique_ptr<sys::SingleInstance> current;
    return current;
}

QPointer<QWidget>& fenetreInstance()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

std::optional<LigneLancement> lisLigneLancement(const QStringList& arguments)
{
    if (arguments.size() != 6) {
        forms::error(kErreurNombreParametres);
        return std::nullopt;
    }
    LigneLancement ligne;
    ligne.login = arguments.at(0);
    // Argument 2 only keeps its place: the token comes through the environment.
    const auto etab = entier(arguments.at(2));
    if (!etab)
        return std::nullopt;
    ligne.etabId = *etab;
    ligne.codeDomaine = arguments.at(3);
    ligne.uaj = arguments.at(4);
    const auto utilisateur = entier(arguments.at(5));
    if (!utilisateur)
        return std::nullopt;
    ligne.utilisateurId = *utilisateur;

    // The domain code also names the domain's picture file: letters and digits only.
    static const QRegularExpression codeDomaine(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    if (ligne.etabId == 0 || !codeDomaine.match(ligne.codeDomaine).hasMatch()) {
        forms::error(kErreurParametres);
        return std::nullopt;
    }
    return ligne;
}

bool utilisateurReconnu(db::Database& profils, const LigneLancement& ligne)
{
    if (ligne.login.isEmpty() || ligne.jeton.isEmpty() || ligne.uaj.isEmpty())
        return false;
    try {
        db::Transaction t(
            profils, db::TransactionOptions::save(), QStringLiteral("IBTrnLancement"));
        t.start();
        // Consumed before anything else is looked at, and committed whatever the answer.
        const bool jetonValide
            = rights::consumeLaunchToken(t, ligne.jeton, ligne.utilisateurId, ligne.etabId);
        db::Query q(t,
            QStringLiteral(
                "select count(*) from utilisateur u "
                "where u.utilisateur_id = :UTILISATEUR_ID and u.login = :LOGIN "
                "and exists (select 1 from profil_uti pu "
                "join profil_domaine pd on pd.profil_id = pu.profil_id "
                "join domaine d on d.domaine_id = pd.domaine_id "
                "where pu.utilisateur_id = u.utilisateur_id and pu.etab_id = :ETAB_ID "
                "and d.cod_domaine = :COD_DOMAINE) "
                "and exists (select 1 from etab e where e.etab_id = :ETAB_ID and e.uaj = :UAJ)"));
        q.setParams({ { QStringLiteral("UTILISATEUR_ID"), ligne.utilisateurId },
            { QStringLiteral("LOGIN"), ligne.login }, { QStringLiteral("ETAB_ID"), ligne.etabId },
            { QStringLiteral("COD_DOMAINE"), ligne.codeDomaine },
            { QStringLiteral("UAJ"), ligne.uaj } });
        q.open();
        const qint64 count = q.eof() ? 0 : q.field(0).toInt64();
        q.close();
        t.commit();
        return jetonValide && count == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool VerifieParametresLancement(const QStringList& arguments, std::unique_ptr<TdmProfils>* profils)
{
    const QString jeton = rights::takeLaunchToken();
    auto ligne = lisLigneLancement(arguments);
    if (!ligne)
        return false;
    ligne->jeton = jeton;
    bool reconnu = false;
    std::unique_ptr<TdmProfils> module;
    try {
        module = std::make_unique<TdmProfils>();
        reconnu = utilisateurReconnu(module->PROFILSDatabase, *ligne);
    } catch (const EndOfRun&) {
        return false; // the profiles module said why
    }
    if (!reconnu) {
        forms::error(kErreurParametres);
        return false;
    }
    globale::gLogin = ligne->login;
    globale::gEtabId = ligne->etabId;
    globale::gCodeDomaine = ligne->codeDomaine;
    globale::gUAJ = ligne->uaj;
    globale::gUtilisateurId = ligne->utilisateurId;
    if (profils)
        *profils = std::move(module);
    return true;
}

bool ActiveInstancePrecedente()
{
    using namespace globale;
    gTitreApplication = gTitreApplication + QLatin1Char(' ') + gCodeDomaine + QLatin1Char(' ')
        + gLogin + QLatin1Char(' ') + QString::number(gEtabId);
    auto single = std::make_unique<sys::SingleInstance>(gTitreApplication);
    if (!single->start())
        return false;
    single->setActivationHandler([] {
        // The main window once shown, then the modal dialog in front of it (the welcome
        // dialog before the main window exists, or a feature's dialog).
        QWidget* main = fenetreInstance();
        if (main && main->isVisible())
            activeFenetre(main);
        if (QWidget* modal = QApplication::activeModalWidget())
            activeFenetre(modal);
        else if (!main || !main->isVisible()) {
            if (QWidget* window = QApplication::activeWindow())
                activeFenetre(window);
        }
    });
    instance() = std::move(single);
    return true;
}

void setFenetreInstance(QWidget* window)
{
    fenetreInstance() = window;
}

void activeFenetre(QWidget* window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

void finInstance()
{
    instance().reset();
    fenetreInstance() = nullptr;
}

} // namespace stock
