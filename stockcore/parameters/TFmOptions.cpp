/*
 * Lets the user choose the bars shown and the preferred tiling, which live in the `globale`
 * variables during the run. FormCreate fills the controls from those variables; OK writes them
 * back, applies them to the main window and then stores them through the dialog's own profiles
 * data module. The default box is a shortcut that sets the other controls and is unticked as soon
 * as one of them leaves its default.
 */
#include "stockcore/parameters/TFmOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

const QString kMajParamAffich = QStringLiteral("Problème de mise à jour de la table PARAM_AFFICH");

// Gives the same letters that FormCreate and applyToMainWindow compare with: "O" means shown, and
// they take any other value as hidden.
QString ouiNon(bool on)
{
    return on ? QStringLiteral("O") : QStringLiteral("N");
}

} // namespace

TFmOptions::TFmOptions(QWidget* mainWindow, std::function<void()> refreshMain, QWidget* parent)
    : forms::Form(parent)
    , mainWindow_(mainWindow)
    , refreshMain_(std::move(refreshMain))
    , profils_(std::make_unique<TdmProfils>())
{
    setObjectName(QStringLiteral("FmOptions"));
    setWindowTitle(QStringLiteral("Options d'affichage"));
    setHelpContext(3);

    auto* layout = new QVBoxLayout(this);
    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    // Created without a parent: addTab below hands the page to the tab widget, which then deletes
    // it.
    tshtGeneral = new QWidget;
    tshtGeneral->setObjectName(QStringLiteral("tshtGeneral"));
    auto* page = new QVBoxLayout(tshtGeneral);

    auto* demarrage = new QGroupBox(QStringLiteral("Démarrage"), tshtGeneral);
    auto* demLayout = new QVBoxLayout(demarrage);
    chbAffBarrOut = new QCheckBox(QStringLiteral("Afficher la &barre d'outils"), demarrage);
    chbAffBarrOut->setObjectName(QStringLiteral("chbAffBarrOut"));
    chbAffBarrEtat = new QCheckBox(QStringLiteral("Afficher la barre d'é&tat"), demarrage);
    chbAffBarrEtat->setObjectName(QStringLiteral("chbAffBarrEtat"));
    demLayout->addWidget(chbAffBarrOut);
    demLayout->addWidget(chbAffBarrEtat);
    page->addWidget(demarrage);

    auto* fenetre = new QGroupBox(QStringLiteral("Fenêtre"), tshtGeneral);
    auto* fenLayout = new QVBoxLayout(fenetre);
    rdbMosHoriz = new QRadioButton(QStringLiteral("Mosaïque &horizontale"), fenetre);
    rdbMosHoriz->setObjectName(QStringLiteral("rdbMosHoriz"));
    rdbMosVerti = new QRadioButton(QStringLiteral("Mosaïque &verticale"), fenetre);
    rdbMosVerti->setObjectName(QStringLiteral("rdbMosVerti"));
    fenLayout->addWidget(rdbMosHoriz);
    fenLayout->addWidget(rdbMosVerti);
    page->addWidget(fenetre);

    chbOptDefaut = new QCheckBox(QStringLiteral("Options par dé&faut"), tshtGeneral);
    chbOptDefaut->setObjectName(QStringLiteral("chbOptDefaut"));
    page->addWidget(chbOptDefaut);
    pcOptions->addTab(tshtGeneral, QStringLiteral("Général"));
    layout->addWidget(pcOptions);

    // This call fills the three button pointers, so it must come before the connections that use
    // them.
    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &btbValide, "btbValide" },
            .cancel = { &btbAnnuler, "btbAnnuler" },
            .help = { &btbAide, "btbAide" } }));

    // Nothing is written before OK: closing otherwise asks nothing.
    setCloseQuestion(QString());
    on(btbValide, &QPushButton::clicked, &TFmOptions::btbValideClick);
    on(btbAnnuler, &QPushButton::clicked, &TFmOptions::btbAnnulerClick);
    on(btbAide, &QPushButton::clicked, &TFmOptions::btbAideClick);
    // Connected to clicked, not toggled: the handlers below untick this box with setChecked, which
    // emits no clicked signal and so does not set the defaults again.
    on(chbOptDefaut, &QCheckBox::clicked, &TFmOptions::chbOptDefautClick);
    // Leaving a default value unticks the default options.
    on(chbAffBarrOut, &QCheckBox::toggled, [this](bool on) {
        if (!on)
            chbOptDefaut->setChecked(false);
    });
    on(chbAffBarrEtat, &QCheckBox::toggled, [this](bool on) {
        if (!on)
            chbOptDefaut->setChecked(false);
    });
    // Only the vertical button needs watching, since horizontal tiling is the default and choosing
    // one button releases the other.
    on(rdbMosVerti, &QRadioButton::toggled, [this](bool on) {
        if (on)
            chbOptDefaut->setChecked(false);
    });

    // Comes last because it uses the widgets created above. The handlers are already connected,
    // but the default box starts unticked, so loading values that are not defaults changes nothing
    // there.
    FormCreate();
}

// Defined here, where TdmProfils is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TFmOptions::~TFmOptions() = default;

void TFmOptions::FormCreate()
{
    setModalResult(forms::mrOk);
    chbAffBarrOut->setChecked(globale::gBarreOutils == QLatin1String("O"));
    chbAffBarrEtat->setChecked(globale::gBarreEtat == QLatin1String("O"));
    // Any value other than "H", an empty one included, selects vertical tiling.
    if (globale::gMosaique == QLatin1String("H"))
        rdbMosHoriz->setChecked(true);
    else
        rdbMosVerti->setChecked(true);
    pcOptions->setCurrentWidget(tshtGeneral);
}

// Setting the defaults does not untick the box again, because the toggled handlers react only to a
// bar being hidden or to vertical tiling being chosen.
void TFmOptions::chbOptDefautClick()
{
    chbAffBarrOut->setChecked(true);
    chbAffBarrEtat->setChecked(true);
    rdbMosHoriz->setChecked(true);
}

// Reads the `globale` variables, not the controls, so btbValideClick must update them first. The
// refresh callback runs even when there is no main window.
void TFmOptions::applyToMainWindow()
{
    if (refreshMain_)
        refreshMain_();
    if (!mainWindow_)
        return;
    // Each row pairs a menu item with the bar it governs, so that the tick and the visibility get
    // the same value.
    const struct {
        const char* item;
        const char* control;
        bool shown;
    } bars[] = {
        { "mitABarreoutils", "pnToolsBarMain", globale::gBarreOutils == QLatin1String("O") },
        { "mitABarreetat", "stbpiedpage", globale::gBarreEtat == QLatin1String("O") },
    };
    for (const auto& bar : bars) {
        // The item and the bar are looked up separately: if one is not found, the other is still
        // updated.
        if (auto* item = mainWindow_->findChild<QAction*>(QString::fromLatin1(bar.item)))
            item->setChecked(bar.shown);
        if (auto* control = mainWindow_->findChild<QWidget*>(QString::fromLatin1(bar.control)))
            control->setVisible(bar.shown);
    }
}

void TFmOptions::btbValideClick()
{
    using namespace globale;
    // The variables come first because both applyToMainWindow and the parameters of the save read
    // them.
    gBarreOutils = ouiNon(chbAffBarrOut->isChecked());
    gBarreEtat = ouiNon(chbAffBarrEtat->isChecked());
    gMosaique = rdbMosHoriz->isChecked() ? QStringLiteral("H") : QStringLiteral("V");
    applyToMainWindow();

    // A connection is attempted only when the database is not already open. If it fails, the
    // dialog closes with mrAbort before the main window, and no save is started; the new options
    // stay in the variables.
    TdmProfils& p = *profils_;
    // Without the profiles database the run cannot go on (the reason has been shown).
    if (!p.PROFILSDatabase.connected()
        && !rights::ConnecteBaseProfils(p.PROFILSDatabase, gCheminProfils)) {
        closeCancelled(forms::mrAbort, btbValide);
        if (mainWindow_)
            mainWindow_->close();
        return;
    }
    // A user without a row of options keeps the defaults: nothing is changed then.
    runStockSave(
        { &p.PROFILSDatabase },
        [&](db::Save& save) {
            forms::runReporting(kMajParamAffich, [&] {
                p.IBQryMajParam_Affich.execute(save,
                    { { QStringLiteral("P_UTILISATEUR_ID"), gUtilisateurId },
                        { QStringLiteral("P_BARRE_OUTILS"), gBarreOutils },
                        { QStringLiteral("P_BARRE_ETAT"), gBarreEtat },
                        { QStringLiteral("P_MOSAIQUE"), gMosaique } });
            });
        },
        kMajParamAffich);
    closeCompleted(forms::mrOk, btbValide);
}

void TFmOptions::btbAnnulerClick()
{
    closeCancelled(forms::mrCancel, btbAnnuler);
}

void TFmOptions::btbAideClick()
{
    showHelp();
}

} // namespace stock
