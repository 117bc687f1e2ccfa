/*
 * Runs the removal window, from the choice of a kind of installation to the removal of one
 * application. A kind button loads that kind's parameters into params_, builds an Uninstaller on
 * its folder and fills the list; "Supprimer" then passes the selected row to that Uninstaller and
 * loads the list again. The Uninstaller keeps a pointer to params_ and callbacks into the window,
 * so it must not outlive either. Closing the window cleans up around the installations.
 */
#include "deployment/removaldesk/TFormUnInstall.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "deployment/common/ParamDialogs.h"
#include "deployment/common/ProgramVersion.h"
#include "deployment/common/Routines.h"
#include "deployment/common/TFormIbErrorMessage.h"
#include "deployment/removaldesk/TFormModeExpertUnst.h"
#include "platform/core/Failure.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/system/Settings.h"

namespace removaldesk
{

using deploy::InstallKind;

namespace
{

QString instruction(InstallKind kind)
{
    switch (kind) {
    case InstallKind::Server:
        return QStringLiteral("Pour supprimer une application installée sur le serveur, "
                              "sélectionnez-la dans la liste et appuyez sur Supprimer :");
    case InstallKind::Client:
        return QStringLiteral("Pour supprimer l'accès depuis ce poste à une application "
                              "installée sur le serveur, sélectionnez-la dans la liste et "
                              "appuyez sur Supprimer :");
    case InstallKind::SingleUser:
        return QStringLiteral("Pour supprimer une application installée sur ce poste autonome, "
                              "sélectionnez-la dans la liste et appuyez sur Supprimer :");
    case InstallKind::Admin:
        return QStringLiteral("Pour supprimer une application installée sur ce poste "
                              "administrateur, sélectionnez-la dans la liste et appuyez sur "
                              "Supprimer :");
    }
    // Reached only by a value outside the four kinds; the instructions are then empty.
    return {};
}

} // namespace

int ChoisitTypeDesinstallation(bool expert, const QString& description)
{
    if (!expert)
        return 2;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TFormSelectUnst"));
    dialog.setWindowTitle(QStringLiteral("Choix du type de désinstallation"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Que souhaitez-vous faire :"), &dialog));
    // An application without a description gets the general wording, so the choice never has a
    // blank label.
    auto* custom = new QRadioButton(description.isEmpty()
            ? QStringLiteral("Utiliser le programme de désinstallation de l'application")
            : description,
        &dialog);
    custom->setObjectName(QStringLiteral("RadioButtonCustom"));
    // Checked at the start: accepting without touching anything returns 2, the application's own
    // uninstaller.
    custom->setChecked(true);
    auto* full = new QRadioButton(QStringLiteral("Supprimer complètement l'application"), &dialog);
    full->setObjectName(QStringLiteral("RadioButtonFull"));
    layout->addWidget(custom);
    layout->addWidget(full);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    layout->addLayout(forms::okCancelRow(&dialog, { .ok = { &ok }, .cancel = { &cancel } }));
    if (forms::execModal(dialog) != QDialog::Accepted)
        return 0;
    // The two radio buttons share the dialog as parent, so Qt keeps them exclusive: custom
    // unchecked means that full is checked, hence 1.
    return custom->isChecked() ? 2 : 1;
}

// The order matters: every widget is created and connected before the lock is shown, the lock
// decides which kinds are enabled, and only then may a lone kind be clicked by code. Dialogs can
// therefore appear before the window itself does.
TFormUnInstall::TFormUnInstall(std::optional<bool> expert, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormUnInstall"));
    // What a run killed before left in the temporary folder.
    deploy::removeKilledRunsFolders();
    auto* grid = new QGridLayout(this);
    auto* intro = new QLabel(QStringLiteral("Sélectionnez le type de poste sur lequel vous voulez "
                                            "supprimer des applications du Pelgar :"),
        this);
    intro->setObjectName(QStringLiteral("LabelIntro"));
    intro->setWordWrap(true);
    grid->addWidget(intro, 0, 0, 1, 2);
    SpeedButtonServeur
        = forms::namedButton(this, "SpeedButtonServeur", QStringLiteral("Poste serveur"));
    SpeedButtonClient
        = forms::namedButton(this, "SpeedButtonClient", QStringLiteral("Poste client en réseau"));
    SpeedButtonMonoposte
        = forms::namedButton(this, "SpeedButtonMonoposte", QStringLiteral("Poste client autonome"));
    SpeedButtonAdmin
        = forms::namedButton(this, "SpeedButtonAdmin", QStringLiteral("Poste administrateur"));
    // Row 0 holds the introduction, so the four kinds take rows 1 to 4.
    int row = 1;
    for (QPushButton* b :
        { SpeedButtonServeur, SpeedButtonClient, SpeedButtonMonoposte, SpeedButtonAdmin })
        grid->addWidget(b, row++, 0);
    LabelModeExpert = new QLabel(QStringLiteral("Mode expert"), this);
    LabelModeExpert->setObjectName(QStringLiteral("LabelModeExpert"));
    grid->addWidget(LabelModeExpert, 1, 1);

    PanelAppli = new QWidget(this);
    PanelAppli->setObjectName(QStringLiteral("PanelAppli"));
    auto* panel = new QGridLayout(PanelAppli);
    LabelKind = new QLabel(PanelAppli);
    LabelKind->setObjectName(QStringLiteral("LabelKind"));
    LabelInstructions = new QLabel(PanelAppli);
    LabelInstructions->setObjectName(QStringLiteral("LabelInstructions"));
    LabelInstructions->setWordWrap(true);
    SpeedButtonRetour = forms::namedButton(PanelAppli, "SpeedButtonRetour", QStringLiteral("<"));
    SpeedButtonRetour->setToolTip(QStringLiteral("Retour aux différents types de poste"));
    ListBoxAppli = new QListWidget(PanelAppli);
    ListBoxAppli->setObjectName(QStringLiteral("ListBoxAppli"));
    ButtonUnInstall
        = forms::namedButton(PanelAppli, "ButtonUnInstall", QStringLiteral("Supprimer"));
    panel->addWidget(SpeedButtonRetour, 0, 0);
    panel->addWidget(LabelKind, 0, 1);
    panel->addWidget(LabelInstructions, 1, 0, 1, 2);
    panel->addWidget(ListBoxAppli, 2, 0, 1, 2);
    panel->addWidget(ButtonUnInstall, 3, 1);
    grid->addWidget(PanelAppli, 0, 2, 6, 1);
    PanelAppli->hide();
    btQuitter = forms::namedButton(this, "btQuitter", QStringLiteral("&Quitter"));
    grid->addWidget(btQuitter, 6, 2);

    const std::pair<QPushButton*, InstallKind> kinds[]
        = { { SpeedButtonServeur, InstallKind::Server }, { SpeedButtonClient, InstallKind::Client },
              { SpeedButtonMonoposte, InstallKind::SingleUser },
              { SpeedButtonAdmin, InstallKind::Admin } };
    // Each handler copies its kind: the loop's binding refers to an element of a local array that
    // is gone when the clicks come.
    for (const auto& [b, kind] : kinds)
        forms::connectHandler(
            this, b, &QPushButton::clicked, [this, kind = kind] { SpeedButtonKindClick(kind); });
    forms::connectHandler(
        this, ButtonUnInstall, &QPushButton::clicked, [this] { ButtonUnInstallClick(); });
    forms::connectHandler(
        this, SpeedButtonRetour, &QPushButton::clicked, [this] { SpeedButtonRetourClick(); });
    forms::connectHandler(this, btQuitter, &QPushButton::clicked, [this] { reject(); });

    // Without a given value this blocks in the modal lock until the user answers it.
    expert_ = expert ? *expert : TFormModeExpertUnst::unlock(this);
    LabelModeExpert->setVisible(expert_);
    setWindowTitle(QStringLiteral("Désinstallation des applications du Pelgar - v")
        + deploy::shortProgramVersion());
    QPushButton* only = nullptr;
    int enabled = 0;
    // A kind counts as installed only when its setting is exactly "O". With server and single-user
    // both at "O" and no expert mode, only the single-user button is enabled, so enabled ends at 1
    // and its list opens at once.
    for (const auto& [b, kind] : kinds) {
        const bool installed
            = sys::Settings::value(deploy::SetupKey, deploy::kindValue(kind)).toString()
            == QLatin1String("O");
        b->setEnabled(installed && (expert_ || kind == InstallKind::SingleUser));
        if (b->isEnabled()) {
            ++enabled;
            only = b;
        }
    }
    // With a single kind there is nothing to go back to, so the return button is hidden. The
    // variable only is meaningful here alone: with several kinds it holds just the last one
    // enabled.
    if (enabled == 1) {
        SpeedButtonRetour->hide();
        PanelAppli->show();
        only->click();
    }
}

TFormUnInstall::~TFormUnInstall()
{
    // Without any kind of installation left (the last application removed now, or by a
    // removal killed before this run), what the installations made around the applications
    // goes with the window.
    try {
        // An empty file name means that no kind's parameters are loaded; the local ones are then
        // tried. The outer try is needed because an exception leaving a destructor would end the
        // program.
        deploy::ParamInstall local = params_;
        if (local.file.isEmpty()) {
            try {
                local.loadForKind(false);
            } catch (const core::Failure&) {
                local = deploy::ParamInstall(); // none: the settings alone
            }
        }
        deploy::removeInstallationLeftovers(local);
    } catch (const std::exception& e) {
        forms::showFailure(e);
    }
}

// The reverse of the constructor's table. Callers use the result without testing it, so a new kind
// needs its case here.
QPushButton* TFormUnInstall::kindButton(InstallKind kind) const
{
    switch (kind) {
    case InstallKind::Server:
        return SpeedButtonServeur;
    case InstallKind::Client:
        return SpeedButtonClient;
    case InstallKind::SingleUser:
        return SpeedButtonMonoposte;
    case InstallKind::Admin:
        return SpeedButtonAdmin;
    }
    return nullptr;
}

void TFormUnInstall::SpeedButtonKindClick(InstallKind kind)
{
    kind_ = kind;
    LabelKind->setText(kindButton(kind)->text());
    LabelInstructions->setText(instruction(kind));
    // Starts from an empty set, so that nothing of the kind chosen before stays in the new one.
    params_ = deploy::ParamInstall();
    // The kind's parameter file, made on the first run of a local kind.
    const bool network = kind == InstallKind::Server;
    try {
        if (!deploy::DetermineUniteParametres(network, this)) {
            forms::error(
                QStringLiteral("Impossible de déterminer l'unité du fichier de paramètres"));
            return;
        }
    } catch (const sys::SettingsFailure&) {
        // A settings failure leaves the method instead of becoming a message like the other
        // failures.
        throw;
    } catch (const core::Failure& f) {
        forms::error(f.text());
        return;
    }
    try {
        params_.loadForKind(network);
    } catch (const core::Failure&) {
        forms::error(QStringLiteral("Impossible de charger le fichier de paramètre sur l'unité ")
            + sys::Settings::value(deploy::SetupKey, deploy::paramDriveValue(network)).toString());
        return;
    }
    // Built only after the load, because the folder is worked out from params_.
    uninstaller_
        = std::make_unique<deploy::Uninstaller>(kind, deploy::uninstallFolder(kind, &params_));
    // Points to the member, not to a copy. params_ is declared before uninstaller_ and so is
    // destroyed after it.
    uninstaller_->serverSet = &params_;
    uninstaller_->ask = [](const QString& question) { return forms::confirm(question); };
    uninstaller_->chooseRemoval = [this](const QString& description) {
        return ChoisitTypeDesinstallation(expert_, description);
    };
    uninstaller_->onToolFailure
        = [this](const QString& description, const deploy::ToolFailure& failure) {
              deploy::TFormIbErrorMessage::showFailure(description, failure, this);
          };
    // Read before the list is filled. A panel already on screen stays there when its list is
    // empty, with no message. During the constructor the window is not visible yet, so this is
    // false even after PanelAppli->show(), and an empty list is announced.
    const bool shown = PanelAppli->isVisible();
    refreshList();
    if (ListBoxAppli->count() > 0 || shown)
        PanelAppli->show();
    else
        forms::information(
            QStringLiteral("Aucune application du Pelgar n'a été installée sur ce poste"));
}

void TFormUnInstall::refreshList()
{
    // Cleared first, so a failed load leaves an empty list rather than outdated names.
    ListBoxAppli->clear();
    if (!uninstaller_)
        return;
    try {
        uninstaller_->loadList(expert_);
    } catch (const core::Failure& f) {
        forms::error(f.text());
        return;
    }
    // Rows keep the order of apps(), since ButtonUnInstallClick passes the row number as the
    // index. Sorting or filtering the list alone would remove the wrong application.
    for (const deploy::RemovableApp& app : uninstaller_->apps())
        ListBoxAppli->addItem(app.archiveName);
    // Checked after the load, which can take away the value of a kind whose uninstall folder is
    // empty; the button then follows.
    if (!sys::Settings::contains(deploy::SetupKey, deploy::kindValue(kind_)))
        kindButton(kind_)->setEnabled(false);
}

void TFormUnInstall::ButtonUnInstallClick()
{
    // Disabled during the removal, whose questions run their own event loop, so a second click
    // cannot start another one.
    ButtonUnInstall->setEnabled(false);
    // The row is -1 when nothing is selected, and the click then does nothing.
    const int row = ListBoxAppli->currentRow();
    if (row >= 0 && uninstaller_) {
        // Copied now, before refreshList deletes the item.
        const QString name = ListBoxAppli->item(row)->text();
        try {
            // A false result gives no closing message.
            if (uninstaller_->uninstall(row))
                forms::information(
                    QStringLiteral("Désinstallation de l'application \"%1\" terminée.").arg(name));
        } catch (const core::Failure& f) {
            forms::error(f.text());
        }
        // Done after a failure too, so the list shows what is really left. It also drops the
        // selection: the next removal needs a new choice.
        refreshList();
    }
    ButtonUnInstall->setEnabled(true);
}

void TFormUnInstall::SpeedButtonRetourClick()
{
    // Only hides the panel. The list and the Uninstaller stay until a kind is clicked again, which
    // replaces them once its parameters load.
    PanelAppli->hide();
}

} // namespace removaldesk
