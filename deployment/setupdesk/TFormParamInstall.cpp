/*
 * Builds and runs the dialog that edits an installation's parameter set, plus a helper that picks
 * a drive for one group. Group drives are edited in the copy groups_ and codes in the list widget;
 * both reach parameters_ only when OK has saved them. The password code and the file move bypass
 * that buffer and change host_ or parameters_ at once, so OK starts from the current parameters_
 * to keep them. The shown group's drive lives in the combo box until storeShownGroup writes it
 * into groups_, which must happen before the row changes or the set is saved.
 */
#include "deployment/setupdesk/TFormParamInstall.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamDialogs.h"
#include "deployment/setupdesk/TFormParamLinux.h"
#include "platform/core/Failure.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/system/Settings.h"

namespace setupdesk
{

namespace
{

// Returns the pointer it was given, with its own type, so that a widget can be created, named and
// assigned to a member in one expression.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Passes the same object as both sets, so a change made through host_ is also seen through
// parameters_; BitBtnChangeDriveIniClick compares their addresses to detect this case.
TFormParamInstall::TFormParamInstall(deploy::ParamInstall& parameters, QWidget* parent)
    : TFormParamInstall(parameters, parameters, deploy::InstallKind::SingleUser, parent)
{
}

// Both sets are held by reference and must outlive the dialog. groups_ is a copy, so cancelling
// drops the drive choices without having to undo anything.
TFormParamInstall::TFormParamInstall(deploy::ParamInstall& parameters, deploy::ParamInstall& host,
    deploy::InstallKind kind, QWidget* parent)
    : QDialog(parent)
    , parameters_(parameters)
    , host_(host)
    , kind_(kind)
    , groups_(parameters.groups)
{
    setObjectName(QStringLiteral("TFormParamInstall"));
    setWindowTitle(QStringLiteral("Paramètres d'installation")
        + (parameters.host.isEmpty() ? QStringLiteral(" sur ce poste autonome")
                                     : QStringLiteral(" sur le serveur %1 (%2)")
                                           .arg(parameters.host, parameters.platform)));
    auto* layout = new QVBoxLayout(this);

    auto* codes = new QGroupBox(QStringLiteral(" Codes établissements "), this);
    auto* codesGrid = new QGridLayout(codes);
    ListBoxCodeEts = named(new QListWidget(codes), "ListBoxCodeEts");
    ListBoxCodeEts->addItems(parameters.establishments);
    MaskEditCodeEts = named(new QLineEdit(codes), "MaskEditCodeEts");
    MaskEditCodeEts->setMaxLength(8);
    SpeedButtonAjouter
        = named(new QPushButton(QStringLiteral("Ajouter"), codes), "SpeedButtonAjouter");
    // Disabled by hand because textChanged has not fired yet; from then on its handler decides.
    SpeedButtonAjouter->setEnabled(false);
    codesGrid->addWidget(ListBoxCodeEts, 0, 0, 1, 2);
    codesGrid->addWidget(MaskEditCodeEts, 1, 0);
    codesGrid->addWidget(SpeedButtonAjouter, 1, 1);
    layout->addWidget(codes);

    auto* groupsBox = new QGroupBox(QStringLiteral(" Groupes d'applications "), this);
    auto* groupsGrid = new QGridLayout(groupsBox);
    ListBoxGroupes = named(new QListWidget(groupsBox), "ListBoxGroupes");
    // OUTILS is left out of the list but stays in groups_, so its drive cannot be edited here and
    // goes back unchanged on OK. Rows of this list are therefore not indexes into groups_.
    for (const auto& g : groups_)
        if (g.name != QLatin1String("OUTILS"))
            ListBoxGroupes->addItem(g.name);
    LabelGroupeNom = named(new QLabel(groupsBox), "LabelGroupeNom");
    ComboBoxUnite = named(new QComboBox(groupsBox), "ComboBoxUnite");
    for (const auto& d : parameters.drives)
        ComboBoxUnite->addItem(d.letter);
    // With no group selected there is nothing to attach a drive to; ListBoxGroupesClick enables
    // the box once a row is current.
    ComboBoxUnite->setEnabled(false);
    groupsGrid->addWidget(ListBoxGroupes, 0, 0, 2, 1);
    groupsGrid->addWidget(LabelGroupeNom, 0, 1);
    groupsGrid->addWidget(ComboBoxUnite, 1, 1);
    layout->addWidget(groupsBox);

    auto* adminBox = new QGroupBox(QStringLiteral(" Administrateur Interbase "), this);
    auto* adminGrid = new QGridLayout(adminBox);
    LabelSourceMDP = named(new QLabel(host_.sourceMdp, adminBox), "LabelSourceMDP");
    LabelHostIB = named(
        new QLabel(host_.host.isEmpty() ? QStringLiteral("Serveur local") : host_.host, adminBox),
        "LabelHostIB");
    BitBtnSourceMDP
        = named(new QPushButton(QStringLiteral("Modifier"), adminBox), "BitBtnSourceMDP");
    BitBtnParamLinux
        = named(new QPushButton(QStringLiteral("Paramètres LINUX"), adminBox), "BitBtnParamLinux");
    // Decided once, from the server's set rather than the edited one, when the dialog is built.
    BitBtnParamLinux->setVisible(host_.platform == QLatin1String("LINUX"));
    adminGrid->addWidget(LabelHostIB, 0, 0);
    adminGrid->addWidget(LabelSourceMDP, 1, 0);
    adminGrid->addWidget(BitBtnSourceMDP, 1, 1);
    adminGrid->addWidget(BitBtnParamLinux, 0, 1);
    layout->addWidget(adminBox);

    auto* fileBox = new QGroupBox(QStringLiteral(" Emplacement du fichier de paramètres "), this);
    auto* fileGrid = new QGridLayout(fileBox);
    fileGrid->addWidget(new QLabel(
        QStringLiteral("Actuellement, le fichier de paramètres est stocké sur l'unité"), fileBox));
    LabelDriveIni = named(new QLabel(parameters_.parametersDrive(), fileBox), "LabelDriveIni");
    BitBtnChangeDriveIni = named(
        new QPushButton(QStringLiteral("Déplacer le fichier"), fileBox), "BitBtnChangeDriveIni");
    fileGrid->addWidget(LabelDriveIni, 0, 1);
    fileGrid->addWidget(BitBtnChangeDriveIni, 0, 2);
    layout->addWidget(fileBox);

    // The row fills BitBtnOk and BitBtnCancel through the addresses given here, so it must come
    // before the connections to these two buttons below.
    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &BitBtnOk, "BitBtnOk" }, .cancel = { &BitBtnCancel, "BitBtnCancel" } }));

    // The text is judged in the form in which it would be stored, trimmed and upper-cased, so
    // lower case or stray spaces do not block the button.
    forms::connectHandler(
        this, MaskEditCodeEts, &QLineEdit::textChanged, [this](const QString& text) {
            SpeedButtonAjouter->setEnabled(deploy::validCode(text.trimmed().toUpper()));
        });
    // Enter reaches this handler whatever the button's state, so the test keeps an invalid code
    // out of the list.
    forms::connectHandler(this, MaskEditCodeEts, &QLineEdit::returnPressed, [this] {
        if (SpeedButtonAjouter->isEnabled())
            SpeedButtonAjouterClick();
    });
    forms::connectHandler(
        this, SpeedButtonAjouter, &QPushButton::clicked, [this] { SpeedButtonAjouterClick(); });
    // Bound to the row change rather than to a click, so moving through the list with the keyboard
    // also stores and reloads the drive.
    forms::connectHandler(
        this, ListBoxGroupes, &QListWidget::currentRowChanged, [this] { ListBoxGroupesClick(); });
    forms::connectHandler(
        this, BitBtnSourceMDP, &QPushButton::clicked, [this] { BitBtnSourceMDPClick(); });
    forms::connectHandler(
        this, BitBtnChangeDriveIni, &QPushButton::clicked, [this] { BitBtnChangeDriveIniClick(); });
    forms::connectHandler(this, BitBtnParamLinux, &QPushButton::clicked, [this] {
        TFormParamLinux linux(parameters_, this);
        forms::execModal(linux);
    });
    forms::connectHandler(this, BitBtnOk, &QPushButton::clicked, [this] { BitBtnOkClick(); });
    forms::connectHandler(this, BitBtnCancel, &QPushButton::clicked, [this] { reject(); });
}

// Does not check the code's validity itself: it relies on the button being enabled only for a
// valid one. A duplicate is selected in the list instead of being added, and the typed text stays
// in the field.
void TFormParamInstall::SpeedButtonAjouterClick()
{
    const QString code = MaskEditCodeEts->text().trimmed().toUpper();
    const auto found = ListBoxCodeEts->findItems(code, Qt::MatchExactly);
    if (!found.isEmpty()) {
        ListBoxCodeEts->setCurrentItem(found.first());
        forms::information(QStringLiteral("Ce code figure déjà dans la liste"));
        return;
    }
    ListBoxCodeEts->addItem(code);
    // Clearing fires textChanged, which sets the button's state again, and leaves no pending code
    // for BitBtnOkClick to pick up.
    MaskEditCodeEts->clear();
}

// Copies the combo box's drive into the group on display. shownGroup_ is a row of the list, or -1
// for none, and the group is found by name since the hidden OUTILS shifts the positions: with
// groups_ holding OUTILS, A, B, row 0 is A, at index 1.
void TFormParamInstall::storeShownGroup()
{
    if (shownGroup_ < 0)
        return;
    for (auto& g : groups_)
        if (g.name == ListBoxGroupes->item(shownGroup_)->text())
            g.drive = ComboBoxUnite->currentText();
}

void TFormParamInstall::ListBoxGroupesClick()
{
    // Must come first, while shownGroup_ and the combo box still describe the group being left. If
    // row 0 was switched to drive E and row 1 is then chosen, E is stored for row 0 before the box
    // is loaded with row 1's drive.
    storeShownGroup();
    shownGroup_ = ListBoxGroupes->currentRow();
    if (shownGroup_ < 0) {
        LabelGroupeNom->clear();
        ComboBoxUnite->setEnabled(false);
        return;
    }
    const QString name = ListBoxGroupes->item(shownGroup_)->text();
    LabelGroupeNom->setText(name);
    ComboBoxUnite->setEnabled(true);
    for (const auto& g : groups_)
        if (g.name == name)
            ComboBoxUnite->setCurrentIndex(ComboBoxUnite->findText(g.drive));
}

bool TFormParamInstall::fieldsValid()
{
    // A mouse click reaches OK even after a field refused its value: check them again.
    const QString typed = MaskEditCodeEts->text().trimmed();
    // An empty field is accepted, as adding a code is optional. The message quotes the text as
    // typed, not its upper-cased form.
    if (!typed.isEmpty() && !deploy::validCode(typed.toUpper())) {
        forms::error(QStringLiteral("Le code établissement %1 n'est pas valide").arg(typed));
        MaskEditCodeEts->setFocus();
        return false;
    }
    return true;
}

void TFormParamInstall::BitBtnOkClick()
{
    if (!fieldsValid())
        return;
    // The last drive chosen is still only in the combo box if no other row was selected
    // afterwards; without this call it would be lost.
    storeShownGroup();
    // Copied now rather than when the dialog opened, so a password code or file location changed
    // meanwhile is kept. Working on a copy leaves parameters_ untouched if save() throws.
    deploy::ParamInstall edited = parameters_;
    // Only the drive is carried over, matched by name; everything else in each group comes from
    // the current set.
    for (auto& g : edited.groups)
        for (const auto& copy : groups_)
            if (copy.name == g.name)
                g.drive = copy.drive;
    QStringList codes;
    for (int i = 0; i < ListBoxCodeEts->count(); ++i)
        codes << ListBoxCodeEts->item(i)->text();
    // A valid code typed but not added counts as added, unless the list already has it. With B and
    // A listed and c typed, the sorted result is A, B, C.
    const QString typed = MaskEditCodeEts->text().trimmed().toUpper();
    if (!typed.isEmpty() && !codes.contains(typed))
        codes << typed;
    codes.sort();
    edited.establishments = codes;
    edited.save(); // a refusal is shown by the handler, the dialog kept open
    parameters_ = edited;
    accept();
}

// Drives the wording of the move's warning, the drive prompt and the choice of the machine value
// that records the file's drive.
bool TFormParamInstall::networkDrives() const
{
    return kind_ == deploy::InstallKind::Server || kind_ == deploy::InstallKind::Client;
}

void TFormParamInstall::BitBtnSourceMDPClick()
{
    const QString code = deploy::DemandeCodeEts(this);
    if (code.isEmpty() || code == host_.sourceMdp)
        return;
    // An empty host name means the local server, which is only acceptable for a single-user
    // machine; other kinds must name the server before its code can change.
    if (host_.host.isEmpty() && kind_ != deploy::InstallKind::SingleUser) {
        forms::information(QStringLiteral(
            "Le nom de la machine hébergeant le serveur Interbase n'est pas renseigné"));
        return;
    }
    // Saved through a copy, so a save that throws leaves host_ and the label on the former code.
    deploy::ParamInstall changed = host_;
    changed.sourceMdp = code;
    changed.save();
    // Only the code is written: the dialog's other edits wait for OK.
    host_.sourceMdp = code;
    LabelSourceMDP->setText(code);
}

void TFormParamInstall::BitBtnChangeDriveIniClick()
{
    // Read before the move, since the old folder is still to be found and deleted once parameters_
    // points to the new file.
    const QString former = parameters_.parametersDrive();
    if (deploy::installationsReferTo(former)) {
        forms::information(deploy::referredFileRefusal());
        return;
    }
    const bool network = networkDrives();
    const QString question = network
        ? QStringLiteral("Attention\r\n\r\nTous les postes clients du réseau pointent "
                         "actuellement sur l'unité ")
            + former
            + QStringLiteral("\r\nSi vous déplacez le fichier de paramètres sur une autre "
                             "unité,\r\nles autres postes doivent pouvoir y accéder.\r\n\r\n"
                             "Confirmez-vous cette opération ?")
        : QStringLiteral(
            "Etes-vous certain de vouloir déplacer le fichier de paramètres sur ce poste ?");
    if (!forms::confirm(question))
        return;
    QStringList drives;
    for (const auto& d : parameters_.drives)
        drives << d.letter;
    const QString drive = deploy::DemandeUnite(
        drives, deploy::ParamFilePrompt(network, parameters_.host), network, this);
    if (drive.isEmpty() || drive == former)
        return;
    // The empty path is ruled out before a folder is derived from it. mkpath also succeeds when
    // the folder already exists.
    const QString target = deploy::ParamInstall::fileOnDrive(drive);
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).absolutePath())) {
        forms::error(QStringLiteral("Impossible de créer le répertoire ") + drive
            + QStringLiteral("\\WinAppli\\setupdesk\\Param\\setupdesk.ini"));
        return;
    }
    // The file is written at its new place from a copy, so on failure parameters_ still designates
    // the old one. Codes and drives edited in the dialog are not part of it: they wait for OK.
    deploy::ParamInstall moved = parameters_;
    try {
        moved.save(target);
    } catch (const core::Failure&) {
        QDir(deploy::onDrive(drive, QStringLiteral("\\WinAppli\\setupdesk"))).removeRecursively();
        forms::error(QStringLiteral(
            "Echec de l'enregistrement du fichier de paramètres à son nouvel emplacement"));
        return;
    }
    parameters_.file = moved.file;
    // A separate server set that has its own file keeps it; one without a file follows the move.
    if (&host_ == &parameters_ || host_.file.isEmpty())
        host_.file = moved.file;
    // Recorded after the new file is written and before the old folder is deleted, so the machine
    // value does not name the new drive until the file is there.
    sys::Settings::setValue(
        deploy::SetupKey, deploy::paramDriveValue(network), drive, sys::Settings::Layer::Machine);
    // The empty test matters: QDir treats an empty path as the working directory, which
    // removeRecursively would then delete. A failed removal is only reported, as the move itself
    // is already done.
    const QString old = deploy::onDrive(former, QStringLiteral("\\WinAppli\\setupdesk"));
    if (!old.isEmpty() && !QDir(old).removeRecursively())
        forms::error(QStringLiteral("Impossible de supprimer le répertoire ") + former
            + QStringLiteral("\\WinAppli\\setupdesk"));
    LabelDriveIni->setText(drive);
}

bool DemandeUniteGroupe(
    deploy::ParamInstall& parameters, const QString& group, const QString& label, bool local)
{
    QStringList drives;
    for (const auto& d : parameters.drives)
        drives << d.letter;
    // Without a drive the set is left as it is; the first() below also needs a non-empty list.
    if (drives.isEmpty())
        return false;
    QString chosen = drives.first();
    if (drives.size() > 1) {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("TFormParamGroupe"));
        dialog.setWindowTitle(QStringLiteral("Paramètres du groupe ") + group);
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = named(
            new QLabel(QStringLiteral("Sur quelle unité %1 souhaitez-vous "
                                      "installer les applications du groupe "
                                      "\"%2\" ?")
                           .arg(local ? QStringLiteral("locale") : QStringLiteral("réseau"), label),
                &dialog),
            "LabelMessage");
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* remark = named(new QLabel(QStringLiteral("(Vous pourrez retrouver toutes ces "
                                                       "informations en cliquant sur le bouton "
                                                       "\"Paramètres\" de l'écran suivant)"),
                                 &dialog),
            "LabelRemarque");
        remark->setWordWrap(true);
        layout->addWidget(remark);
        auto* combo = named(new QComboBox(&dialog), "ComboBoxUnite");
        combo->addItems(drives);
        layout->addWidget(combo);
        QPushButton* ok = nullptr;
        layout->addLayout(forms::okCancelRow(&dialog, { .ok = { &ok } }));
        forms::execModal(dialog);
        chosen = combo->currentText();
    }
    // The set receives the group's name; the label only serves the question. The change is made in
    // memory, and nothing is saved here.
    parameters.addGroup(group, chosen);
    return true;
}

} // namespace setupdesk
