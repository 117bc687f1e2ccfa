/*
 * Asks the modal questions of an installation (establishment code, drive or folder, database
 * server) and settles which drive holds the installation parameters. DetermineUniteParametres
 * chains them: it keeps a recorded drive whose file still exists, otherwise it asks for the server
 * (network only) and then the drive. It next creates the parameters file, or checks the one found
 * there, and records the drive last. The dialogs are built on the stack and run through
 * forms::execModal; those that return a string give an empty one when cancelled.
 */
#include "deployment/setupdesk/ParamDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/system/Settings.h"

namespace setupdesk
{

namespace
{

// Gives the widget the object name by which it can be looked up and hands the same pointer back,
// so the call can wrap a `new`. Ownership does not change: the dialog passed as parent deletes the
// widget.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The box ends the dialog as accepted or rejected. It belongs to the dialog, but the caller still
// has to place it in a layout and set the state of its OK button.
QDialogButtonBox* okCancel(QDialog& dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

const QString LocalPrompt
    = QStringLiteral("Veuillez indiquer le disque local où le programme pourra enregistrer les "
                     "paramètres pour ce type d'installation.");
// %1 takes the host given to DemandeServeur, which is why the server is asked for before the
// drive.
const QString NetworkPrompt
    = QStringLiteral("Veuillez indiquer l'unité réseau du serveur %1 où le programme pourra "
                     "enregistrer les paramètres pour ce type d'installation.");

// Lists the letters that have a mount point, in alphabetical order and with their colon ("C:",
// "F:"), the form DemandeUnite looks for when it preselects one. The list may be empty.
QStringList knownDrives()
{
    QStringList drives;
    for (char l = 'A'; l <= 'Z'; ++l) {
        const QString letter(QLatin1Char { l });
        if (!deploy::mountPoint(letter).isEmpty())
            drives << letter + QLatin1Char(':');
    }
    return drives;
}

} // namespace

// Returns the code trimmed and in capitals, or an empty string when the dialog is cancelled or the
// code is refused.
QString DemandeCodeEts(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFormCreateEts"));
    dialog.setWindowTitle(QStringLiteral("Code de votre établissement"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = named(new QLineEdit(&dialog), "MaskEditCodeEts");
    edit->setMaxLength(8);
    auto* caption = new QLabel(QStringLiteral("Code établissement :"), &dialog);
    caption->setBuddy(edit);
    auto* invalid = named(new QLabel(QStringLiteral("Code invalide"), &dialog), "LabelInvalide");
    invalid->setStyleSheet(QStringLiteral("color: red"));
    invalid->hide();
    layout->addWidget(caption);
    layout->addWidget(edit);
    layout->addWidget(invalid);
    auto* box = okCancel(dialog);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    // textChanged is not sent for the empty field the dialog opens with, so the first state is set
    // by hand.
    ok->setEnabled(false);
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, [ok, invalid](const QString& text) {
        const QString code = text.trimmed().toUpper();
        ok->setEnabled(deploy::validCode(code));
        // A refused code shorter than eight characters only keeps OK disabled, as it may still be
        // in the middle of typing; the message waits for the eighth, which is also the field's
        // limit.
        invalid->setVisible(code.size() == 8 && !deploy::validCode(code));
    });
    layout->addWidget(box);
    if (forms::execModal(dialog) != QDialog::Accepted)
        return {};
    // A click reaches OK even when the code was refused: check it again.
    const QString code = edit->text().trimmed().toUpper();
    return deploy::validCode(code) ? code : QString();
}

// Returns the chosen line as it was given in `codes`, or an empty string when cancelled. With an
// empty list no row can be chosen, so OK stays disabled.
QString ChoisitEtablissement(const QStringList& codes, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFormSelectEts"));
    dialog.setWindowTitle(QStringLiteral("Sélection d'un établissement"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = named(new QListWidget(&dialog), "ListBoxEts");
    list->addItems(codes);
    layout->addWidget(list);
    auto* box = okCancel(dialog);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog,
        [ok](int row) { ok->setEnabled(row >= 0); });
    layout->addWidget(box);
    // The current item is tested too, because it is null when no row is chosen and is dereferenced
    // just below.
    if (forms::execModal(dialog) != QDialog::Accepted || !list->currentItem())
        return {};
    return list->currentItem()->text();
}

// Returns a listed drive such as "F:", or the letter given to a typed folder. Empty means
// cancelled or a folder that could not be created; the latter has already been shown to the user
// here. `network` changes only the title and the preselected drive.
QString DemandeUnite(
    const QStringList& drives, const QString& prompt, bool network, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFormSelectUnite"));
    dialog.setWindowTitle(network ? QStringLiteral("Sélection d'une unité réseau")
                                  : QStringLiteral("Sélection d'un disque local"));
    auto* layout = new QGridLayout(&dialog);
    auto* message = named(new QLabel(prompt, &dialog), "LabelMessage");
    message->setWordWrap(true);
    layout->addWidget(message, 0, 0, 1, 3);
    auto* combo = named(new QComboBox(&dialog), "ComboBoxDrive");
    combo->addItems(drives);
    const QString preferred = network ? QStringLiteral("F:") : QStringLiteral("C:");
    // findText gives -1 for an absent drive, and the first entry is taken instead: with "C:" and
    // "D:" on a network choice, "F:" is missing and "C:" is selected. An empty list keeps index
    // -1, which refresh relies on.
    combo->setCurrentIndex(combo->findText(preferred) >= 0 ? combo->findText(preferred) : 0);
    auto* where = named(new QLabel(&dialog), "LabelDossierUnite");
    layout->addWidget(combo, 1, 0);
    layout->addWidget(where, 1, 1, 1, 2);
    // On this system a drive is a folder: another folder gets a letter of its own.
    layout->addWidget(new QLabel(QStringLiteral("ou un autre dossier :"), &dialog), 2, 0);
    auto* folder = named(new QLineEdit(&dialog), "EditDossier");
    auto* browse = named(new QPushButton(QStringLiteral("Parcourir..."), &dialog), "BtnParcourir");
    layout->addWidget(folder, 2, 1);
    layout->addWidget(browse, 2, 2);
    auto* box = okCancel(dialog);
    layout->addWidget(box, 3, 0, 1, 3);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    // A typed folder wins over the list: it disables the combo and is enough for OK. Without
    // drives the index is -1, so OK waits for a folder. The pointers are captured by value because
    // the connections keep copies of this lambda.
    const auto refresh = [=] {
        where->setText(deploy::mountPoint(combo->currentText()));
        combo->setEnabled(folder->text().trimmed().isEmpty() && combo->count() > 0);
        ok->setEnabled(!folder->text().trimmed().isEmpty() || combo->currentIndex() >= 0);
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, &dialog, refresh);
    QObject::connect(folder, &QLineEdit::textChanged, &dialog, refresh);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
        QFileDialog files(&dialog, QStringLiteral("Dossier"), folder->text());
        files.setObjectName(QStringLiteral("FileDialogDossier"));
        files.setFileMode(QFileDialog::Directory);
        files.setOption(QFileDialog::ShowDirsOnly);
        // Setting the field sends textChanged, so refresh runs without being called here.
        if (forms::execModal(files) == QDialog::Accepted && !files.selectedFiles().isEmpty())
            folder->setText(files.selectedFiles().first());
    });
    // The combo was filled and preselected before the signals were connected, so the first state
    // has to be computed explicitly.
    refresh();
    if (forms::execModal(dialog) != QDialog::Accepted)
        return {};
    const QString typed = folder->text().trimmed();
    if (typed.isEmpty())
        return combo->currentText();
    // mkpath also accepts a folder that exists. The folder must be there before a letter is given
    // to it.
    if (!QDir().mkpath(typed)) {
        forms::error(QStringLiteral("Impossible de créer le répertoire \r\n") + typed);
        return {};
    }
    return deploy::letterForFolder(typed);
}

// Writes `server` and `platform` ("LINUX" or "WINDOWS") only once the user has confirmed them; on
// false both are untouched.
bool DemandeServeur(QString* server, QString* platform, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFormSelectHost"));
    dialog.setWindowTitle(QStringLiteral("Serveur Interbase"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* message
        = named(new QLabel(QStringLiteral("Sur quelle machine est hébergé le serveur Interbase ?"),
                    &dialog),
            "LabelMessage");
    layout->addWidget(message);
    auto* host = named(new QLineEdit(&dialog), "EditServeur");
    layout->addWidget(host);
    auto* linuxButton = named(new QRadioButton(QStringLiteral("Linux"), &dialog), "RadioLinux");
    auto* windowsButton
        = named(new QRadioButton(QStringLiteral("Windows"), &dialog), "RadioWindows");
    linuxButton->setChecked(true);
    layout->addWidget(linuxButton);
    layout->addWidget(windowsButton);
    auto* box = okCancel(dialog);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    QObject::connect(host, &QLineEdit::textChanged, &dialog,
        [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    layout->addWidget(box);
    // A refused confirmation shows the same dialog again with its entries kept, so a typing slip
    // can be corrected; only cancelling the dialog leaves the loop.
    while (forms::execModal(dialog) == QDialog::Accepted) {
        const QString name = host->text().trimmed();
        const QString kind
            = linuxButton->isChecked() ? QStringLiteral("LINUX") : QStringLiteral("WINDOWS");
        if (forms::confirm(QStringLiteral("Confirmez-vous que votre serveur Interbase\r\nest "
                                          "installé sur la machine ")
                + name + QStringLiteral("\r\net qu'il s'agit d'un serveur ") + kind
                + QStringLiteral(" ?"))) {
            *server = name;
            *platform = kind;
            return true;
        }
    }
    return false;
}

// Returns true when a drive with a usable parameters file is recorded for this kind. `error` must
// not be null. False with an empty `error` means a network choice was given up; a local one
// without a drive comes back with a text.
bool DetermineUniteParametres(bool network, QString* error, QWidget* parent)
{
    error->clear();
    const QString value = network ? QStringLiteral("Reseau") : QStringLiteral("Local");
    // "Reseau" and "Local" are recorded apart. A recorded drive whose file has gone, for example
    // one no longer mounted, is not enough: the questions are asked again.
    const QString recorded = sys::Settings::value(deploy::SetupKey, value).toString().trimmed();
    if (!recorded.isEmpty() && QFileInfo::exists(deploy::ParamInstall::fileOnDrive(recorded)))
        return true;
    deploy::ParamInstall set;
    QString drive;
    if (network) {
        if (!DemandeServeur(&set.host, &set.platform, parent))
            return false;
        drive = DemandeUnite(knownDrives(), NetworkPrompt.arg(set.host), true, parent);
    } else {
        set.platform = QStringLiteral("LINUX");
        drive = DemandeUnite(knownDrives(), LocalPrompt, false, parent);
    }
    if (drive.isEmpty()) {
        *error = network ? QString() : QStringLiteral("Aucun disque local n'a été sélectionné");
        return false;
    }
    const QString file = deploy::ParamInstall::fileOnDrive(drive);
    // The empty path is tested first, so no folder is made when the drive gives no file.
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath())) {
        *error = QStringLiteral("Impossible de créer le répertoire \r\n")
            + QFileInfo(file).absolutePath();
        return false;
    }
    deploy::ParamInstall existing;
    // A file already on the drive is kept as it is: it is loaded only to check that it can be
    // read, and the host and platform just entered are not written to it.
    if (!QFileInfo::exists(file)) {
        set.addDrive(drive);
        if (!set.save(file)) {
            *error = set.error
                + QStringLiteral("\r\nVérifiez vos droits en écriture sur cette "
                                 "unité");
            return false;
        }
    } else if (!existing.load(file)) {
        *error = existing.error;
        return false;
    }
    // Recorded last, so a failure above leaves the former setting in place and the next call asks
    // again.
    sys::Settings::setValue(deploy::SetupKey, value, drive, sys::Settings::Layer::Machine);
    return true;
}

} // namespace setupdesk
