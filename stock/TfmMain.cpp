// The main window: its creation, the start-up of the run and the working state.
// (Menus, tool bar, rights pass and dispatch: TfmMainMenus.cpp.)
#include "stock/TfmMain.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include <utility>

#include "budget/data/TDmBudget.h"
#include "editions/closing/YearEndWrites.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stock/Lancement.h"
#include "stock/StartupParameters.h"
#include "stock/TfmAccueil.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/TdmProfils.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

const QString kAnomalie
    = QStringLiteral("Une anomalie a été rencontrée. Veuillez relancer l'application.");
const QString kDateHorsPeriodes
    = QStringLiteral("Date non comprise dans l'intervalle autorisé ou les périodes définies.");

QString texteDate(const db::Value& v)
{
    return v.isNull() ? QString() : core::formatDate(v.toDate());
}

} // namespace

TfmMain::TfmMain(QWidget* parent)
    : MainFrame(parent)
{
    setObjectName(QStringLiteral("fmMain"));
    setContextMenuPolicy(Qt::NoContextMenu);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    setFenetreInstance(this);
}

TfmMain::~TfmMain()
{
    // The child windows work on the data module: they go first.
    qDeleteAll(mdiArea()->subWindowList());
    FormClose();
}

bool TfmMain::FormCreate()
{
    // A start-up step that fails has said why (EndOfRun, Abort) or is shown here.
    bool started = false;
    forms::runHandler([&] {
        // The title of the run captions the boxes; dates are "dd/mm/yyyy" throughout.
        QGuiApplication::setApplicationDisplayName(globale::gTitreApplication);
        state_.FAppelDepuisArticle = false;
        demarrageProfils();

        // Connected on a side thread while the profiles database was read.
        dm_ = std::exchange(stockAhead_, nullptr)->module();
        dmMain = dm_.get();
        state_.FFormatQuantite = QStringLiteral("########0.000");
        setWindowState(windowState() | Qt::WindowMaximized);
        // A failed rollback has shown its message; the start-up goes on.
        AnnuleTransactions(*dm_);

        ouvreParametres();
        lisParametres();
        lisPrevisionRecette();
        accueilEtDateTravail();
        lisEtablissementEtActivite();

        FLargeurPanneau0 = panneau(0)->minimumWidth();
        prepareBarreOutils();
        globale::gGererDotations = visible(QStringLiteral("mitGDotations"));
        globale::gVoirDotations
            = globale::domaineAlimentaire() && visible(QStringLiteral("mitVDotations"));
        prepareMenusDotations();
        started = true;
    });
    if (!started)
        finDemarrage();
    return started;
}

void TfmMain::adopteProfils(std::unique_ptr<TdmProfils> profils)
{
    profilsLancement_ = std::move(profils);
}

// The start-up reads what the profiles database tells, then closes it.
void TfmMain::demarrageProfils()
{
    std::unique_ptr<TdmProfils> module = std::move(profilsLancement_);
    if (!module)
        module = std::make_unique<TdmProfils>();
    TdmProfils& profils = *module;
    if (profils.IBTrnProfils.active())
        profils.IBTrnProfils.rollback(); // a read: nothing to keep
    profils.IBTrnProfils.start();
    profils.LitInstallation();
    stockAhead_ = std::make_unique<TdmMainAhead>(globale::gCheminBase);
    const QSet<QString> allowed = profils.DroitsAcces();
    passeDroits([&allowed](const QString& name) { return allowed.contains(name); });
    LoadDisplayOptions(profils);
    profils.LitIdentite();
    if (profils.IBTrnProfils.active())
        profils.IBTrnProfils.rollback(); // a read: nothing to keep
    // Closing the profiles database waits until the main window has been drawn (event).
    profilsLancement_ = std::move(module);
}

void TfmMain::LoadDisplayOptions(TdmProfils& profils)
{
    using namespace globale;
    gBarreOutils = QStringLiteral("O");
    gBarreEtat = QStringLiteral("O");
    gMosaique = QStringLiteral("H");
    db::Query& q = profils.IBqrySelParam_Affich;
    try {
        profils.IBTrnProfils.ensureActive();
        q.close();
        q.setParam(QStringLiteral("P_UTILISATEUR_ID"), gUtilisateurId);
        q.open();
        QString barreOutils = gBarreOutils, barreEtat = gBarreEtat, mosaique = gMosaique;
        if (!q.eof()) {
            auto copie = [&q](const char* column, QString& target) {
                const QString v = q.field(QString::fromLatin1(column)).toString().trimmed();
                if (!v.isEmpty())
                    target = v;
            };
            copie("BARRE_OUTILS", barreOutils);
            copie("BARRE_ETAT", barreEtat);
            copie("MOSAIQUE", mosaique);
        }
        q.close();
        gBarreOutils = barreOutils;
        gBarreEtat = barreEtat;
        gMosaique = mosaique;
    } catch (const std::exception&) {
        db::closeQuietly(q);
        forms::showMessage(QStringLiteral("Problème de lecture de la table PARAM_AFFICH"));
    }
    appliqueOptionsAffichage();
}

// Opens ibdsparam on the one PARAMETRE row (at the start, and again after the welcome).
void TfmMain::ouvreParametres()
{
    try {
        dm_->ibtParam.ensureActive();
        if (!dm_->ibdsparam.active())
            dm_->ibdsparam.open();
        if (dm_->ibdsparam.isEmpty())
            throw forms::Abort();
    } catch (const std::exception&) {
        forms::error(QStringLiteral("Impossible - ouverture table des parametres"));
        throw EndOfRun();
    }
}

// The working state taken from the stored parameters.
void TfmMain::lisParametres()
{
    const QDate aujourdhui = core::Clock::today();
    db::DataSet& p = dm_->ibdsparam;
    state_.FDateJour = core::formatDate(aujourdhui);
    const db::Value dateTravail = p.value(QStringLiteral("PAR_DATETRAVAIL"));
    if (!dateTravail.isNull()) {
        state_.FDateTravail = texteDate(dateTravail);
        state_.FAnneeExercice = p.value(QStringLiteral("PAR_ANNEE")).toString();
    } else {
        state_.FDateTravail = state_.FDateJour;
        state_.FAnneeExercice = QString::number(aujourdhui.year());
    }
    const auto& bornes = PeriodBoundsRecord::columns();
    state_.FPeriode1Debut = texteDate(p.value(bornes[Periode1Debut]));
    state_.FPeriode3Fin = texteDate(p.value(bornes[Periode3Fin]));
    state_.FDebutAnnee = p.value(QStringLiteral("PAR_DEBUTANNEE")).toString().trimmed();
    dm_->ibtParam.rollback(); // closes ibdsparam
}

// Whether a revenue forecast (budget number 0) exists.
void TfmMain::lisPrevisionRecette()
{
    state_.FPrevisionRecette = QStringLiteral("N");
    budget::TDmBudget module(*dm_, state_);
    int lu = -1;
    try {
        module.IBTBudget.ensureActive();
        module.IBQryBudget.setParam(QStringLiteral("P_BUDNUM"), 0);
        lu = rights::OuvreRequeteMsg(module.IBQryBudget, QString(), QString());
    } catch (const std::exception&) {
        lu = -1;
    }
    if (lu == 1)
        state_.FPrevisionRecette = QStringLiteral("O");
    db::rollbackQuietly(module.IBTBudget);
    if (lu == -1) {
        forms::showMessage(TexteMessage(QStringLiteral("DOT_011")));
        throw EndOfRun();
    }
}

// The welcome dialog, a new database's parameters, the working date. The
// parameters row is written once, after every check passed; the order-number generator
// only after that write committed.
void TfmMain::accueilEtDateTravail()
{
    TfmAccueil accueil(state_, *dm_);
    if (accueil.showModal() != forms::mrOk)
        throw EndOfRun();
    const std::optional<QDate> w = accueil.date();
    const QString texte = accueil.texteDate();

    ouvreParametres();
    db::DataSet& p = dm_->ibdsparam;
    const QDate aujourdhui = core::Clock::today();
    p.edit();
    const std::optional<ParametresInitiaux> init = ecritPremiereUtilisation(p, aujourdhui.year());
    const bool premiereUtilisation = init.has_value();
    if (init) {
        state_.FAnneeExercice = QString::number(init->annee);
        state_.FPeriode1Debut = core::formatDate(init->bornes[Periode1Debut]);
        state_.FPeriode3Fin = core::formatDate(init->bornes[Periode3Fin]);
    }
    state_.setNbDecimales(p.value(QStringLiteral("PAR_NBDEC")).toInt());
    state_.FDebutAnnee = p.value(QStringLiteral("PAR_DEBUTANNEE")).toString().trimmed();

    const BornesPeriodes bornes = PeriodBoundsRecord::read(p);
    if (!w || !dateTravailDemarrage(*w, bornes, aujourdhui)) {
        p.cancel();
        db::rollbackQuietly(dm_->ibtParam);
        forms::beep();
        forms::showMessage(kDateHorsPeriodes);
        throw EndOfRun();
    }

    const bool changee = p.value(QStringLiteral("PAR_DATETRAVAIL")).toDate() != *w;
    if (premiereUtilisation || changee) {
        const forms::SaveOutcome outcome = runStockSave(
            { &dm_->STOCKDatabase },
            [&](db::Save& save) {
                p.setValue(QStringLiteral("PAR_DATETRAVAIL"), *w);
                p.post();
                p.applyUpdates(save);
            },
            kAnomalie);
        if (outcome != forms::SaveOutcome::Saved) {
            try {
                p.cancelUpdates();
            } catch (...) {
                // The save's failure is told already and the run ends: the dataset goes with it.
            }
            db::rollbackQuietly(dm_->ibtParam);
            throw EndOfRun();
        }
        if (changee)
            state_.FDateTravail = texte;
    } else {
        p.cancel();
    }
    const int annee = p.value(QStringLiteral("PAR_ANNEE")).toInt();
    db::rollbackQuietly(dm_->ibtParam);

    // Generators live outside transactions: the order numbers of the year start at
    // year × 100000 once the year is stored, and a start that finds the generator below
    // (a new database, or a run that ended between the two writes) sets it; the movement and
    // sheet numbers of a year started without any start again at 1.
    try {
        const qint64 premierNumero = premierNumeroCommande(annee);
        if (dm_->STOCKDatabase.generatorValue(QStringLiteral("GEN_COMMANDE_ID")) < premierNumero)
            dm_->ibqryGenCdeid.set(premierNumero);
        repairYearStartGenerators(dm_->STOCKDatabase);
    } catch (const std::exception&) {
        forms::showMessage(kAnomalie);
        throw EndOfRun();
    }
}

// The valuation mode and the current activity.
void TfmMain::lisEtablissementEtActivite()
{
    db::rollbackQuietly(dm_->ibtParam);
    db::DataSet& eta = dm_->ibdsEtablissement;
    try {
        eta.close();
        dm_->ibtEtablissement.ensureActive();
        eta.open();
    } catch (const std::exception&) {
        forms::error(QStringLiteral("Impossible - ouverture table Etablissement"));
        throw EndOfRun();
    }
    state_.FCodeValorisation = eta.value(QStringLiteral("ETA_CVS")).toString().trimmed();
    state_.FLibelleActivite = QStringLiteral("Stock non alimentaire");
    state_.FActivite = 1;
    const bool alimentaire = globale::domaineAlimentaire();
    if (alimentaire && !eta.isEmpty())
        state_.FActivite = eta.value(QStringLiteral("ACT_ID")).toInt();
    // The establishment's family is not kept open while the user works.
    eta.close();
    db::rollbackQuietly(dm_->ibtEtablissement);
    if (!alimentaire)
        return;
    db::Query& q = dm_->ibqryActivite;
    try {
        dm_->ibTransaction1.ensureActive();
        q.close();
        q.open();
        if (!q.eof())
            state_.FLibelleActivite = q.field(QStringLiteral("ACT_LIBELLE")).toString();
        q.close();
    } catch (const std::exception&) {
        db::rollbackQuietly(dm_->ibTransaction1);
        forms::error(QStringLiteral("Impossible - ouverture query ibqryActivite"));
        throw EndOfRun();
    }
    db::rollbackQuietly(dm_->ibTransaction1);
}

void TfmMain::finDemarrage() noexcept
{
    stockAhead_.reset();
    if (!dm_)
        return;
    for (db::Transaction* t : dm_->transactions())
        db::rollbackQuietly(*t);
    // Freeing the module closes its datasets, then the connection.
    dm_.reset();
    dmMain = nullptr;
}

QString TfmMain::legende() const
{
    return QStringLiteral(" STOCK %1     (%2)        %3         %4              %5             %6")
        .arg(globale::gVersion, state_.FAnneeExercice, state_.FDateTravail, globale::gNomDomaine,
            state_.FLibelleActivite, globale::gUAJ);
}

void TfmMain::FormShow()
{
    setWindowTitle(legende());
    panneau(0)->setText(QStringLiteral("Utilisateur : ") + globale::gLogin);
    panneau(1)->setText(state_.FDateJour);
    panneau(2)->setText(dm_ ? dm_->STOCKDatabase.name() : globale::gCheminBase);
    if (dm_)
        db::rollbackQuietly(dm_->ibttaxe);
    if (state_.FPrevisionRecette == QLatin1String("N"))
        appliqueMenusPrevision();
}

void TfmMain::rafraichit()
{
    setWindowTitle(legende());
    appliqueOptionsAffichage();
    prepareBarreOutils();
    prepareMenusDotations();
    appliqueMenusPrevision();
}

void TfmMain::FormClose()
{
    if (closed_ || !dm_)
        return;
    closed_ = true;
    AnnuleTransactions(*dm_);
    // Freeing the module closes its datasets, then the connection.
    dm_.reset();
    dmMain = nullptr;
}

void TfmMain::showEvent(QShowEvent* event)
{
    MainFrame::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // Only Quitter asks first; the close box ends the run at once. When every window is
    // closed under a box or a dialog (a logout), the handler that opened it still works on the
    // child windows and the data module: they go once it has returned.
    event->accept();
    forms::whenNoModalWindow(this, [this] {
        closeAll();
        FormClose();
    });
}

bool TfmMain::event(QEvent* event)
{
    const bool handled = MainFrame::event(event);
    // Drawn: the profiles module that the start-up read goes, off the start-up's path.
    if (event->type() == QEvent::UpdateRequest && profilsLancement_)
        QTimer::singleShot(
            0, this, [this] { forms::runHandler([this] { profilsLancement_.reset(); }, this); });
    if (event->type() == QEvent::StatusTip)
        ShowApplicationHint(static_cast<QStatusTipEvent*>(event)->tip());
    return handled;
}

void TfmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("stbpiedpage"));
    panneaux_[0] = hintPanel();
    panneaux_[0]->setMinimumWidth(200);
    panneaux_[0]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    static const int largeurs[] = { 100, 400 };
    static const char* const noms[] = { "pnlDateJour", "pnlBase" };
    for (int i = 1; i < 3; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QString::fromLatin1(noms[i - 1]));
        panel->setMinimumWidth(largeurs[i - 1]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        addStatusPanel(panel);
        panneaux_[i] = panel;
    }
}

QLabel* TfmMain::panneau(int index) const
{
    return index >= 0 && index < 3 ? panneaux_[index] : nullptr;
}

void TfmMain::ShowApplicationHint(const QString& hint)
{
    const bool enCours = !hint.isEmpty();
    panneaux_[1]->setVisible(!enCours);
    panneaux_[2]->setVisible(!enCours);
    panneaux_[0]->setFrameStyle(enCours ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
    if (!enCours)
        panneaux_[0]->setMinimumWidth(FLargeurPanneau0);
}

void TfmMain::SetControlVisible(QWidget* control, bool visible)
{
    if (control)
        control->setVisible(visible);
}

} // namespace stock
