#include "deployment/common/ParamDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "deployment/common/Cipher.h"
#include "deployment/common/MachineChanges.h"
#include "deployment/common/ParamInstall.h"
#include "platform/core/Failure.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/system/NetworkDrive.h"
#include "platform/system/Settings.h"

namespace deploy
{

namespace
{

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A dialog's name, caption and layout.
template <typename L> L* setUp(QDialog& dialog, const char* name, const QString& caption)
{
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowTitle(caption);
    return new L(&dialog);
}

// The OK / Annuler row; `ok` receives OK, disabled until the dialog's fields allow it.
QHBoxLayout* okCancel(QDialog& dialog, QPushButton** ok)
{
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = forms::okCancelRow(&dialog, { .ok = { ok }, .cancel = { &cancel } });
    (*ok)->setEnabled(false);
    return row;
}

QStringList knownDrives()
{
    QStringList drives;
    for (char l = 'A'; l <= 'Z'; ++l) {
        const QString letter(QLatin1Char { l });
        if (!mountPoint(letter).isEmpty())
            drives << letter + QLatin1Char(':');
    }
    return drives;
}

// A choice in a list (OK enabled once a line is selected): the selected row, or -1 when
// cancelled.
int chooseLine(const char* name, const QString& caption, const QString& prompt,
    const char* listName, const QStringList& lines, QWidget* parent)
{
    QDialog dialog(parent);
    auto* layout = setUp<QVBoxLayout>(dialog, name, caption);
    if (!prompt.isEmpty())
        layout->addWidget(named(new QLabel(prompt, &dialog), "LabelMessage"));
    auto* list = named(new QListWidget(&dialog), listName);
    list->addItems(lines);
    layout->addWidget(list);
    QPushButton* ok = nullptr;
    QHBoxLayout* buttons = okCancel(dialog, &ok);
    forms::connectHandler(&dialog, list, &QListWidget::currentRowChanged,
        [ok](int row) { ok->setEnabled(row >= 0); });
    if (lines.size() == 1)
        list->setCurrentRow(0);
    layout->addLayout(buttons);
    if (forms::execModal(dialog) != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

// The parameter files of the machine's drives (each moved from its older place first): the
// local ones (no server) or the network ones, each file once. Throws core::Failure when a
// file cannot be moved.
std::vector<ParamInstall> filesOnDrives(bool network)
{
    std::vector<ParamInstall> sets;
    for (const QString& drive : knownDrives()) {
        const QString file = QFileInfo(ParamInstall::fileOnDrive(drive)).absoluteFilePath();
        if (!ParamInstall::moveFromOlderPlace(drive))
            continue;
        ParamInstall set;
        try {
            set.load(file);
        } catch (const core::Failure&) {
            continue; // a file that cannot be read is none
        }
        if (set.host.isEmpty() != !network)
            continue;
        if (std::none_of(sets.begin(), sets.end(),
                [&](const ParamInstall& s) { return QFileInfo(s.file) == QFileInfo(file); }))
            sets.push_back(set);
    }
    return sets;
}

// Whether a folder lies under the mount point of one of the drives.
bool under(const QString& folder, const QStringList& drives)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    for (const QString& drive : drives) {
        const QString mount = QDir::cleanPath(mountPoint(drive));
        if (!mount.isEmpty() && (clean == mount || clean.startsWith(mount + QLatin1Char('/'))))
            return true;
    }
    return false;
}

// The drives of the network: those of the network parameter files (their own and the shares
// they name), and the folders on a network file system.
QStringList networkDrives()
{
    QStringList drives;
    for (const ParamInstall& set : filesOnDrives(true)) {
        drives << set.parametersDrive();
        for (const ParamInstall::Drive& d : set.drives)
            drives << d.letter;
    }
    const sys::NetworkDrives network;
    for (const QString& drive : knownDrives())
        if (network.driveType(mountPoint(drive)) == sys::NetworkDrives::DriveType::Remote)
            drives << drive;
    drives.removeDuplicates();
    return drives;
}

// A local folder: neither on a drive of the network nor on a network file system.
bool isLocalFolder(const QString& folder, const QStringList& network)
{
    return !under(folder, network)
        && sys::NetworkDrives().driveType(QDir(folder).absolutePath())
        != sys::NetworkDrives::DriveType::Remote;
}

// Drops the servers that several files name: none of them can be used.
void dropSharedServers(std::vector<ParamInstall>& sets)
{
    for (const QString& text : refuseSharedServers(sets))
        forms::information(text);
}

// Whether a parameter file names the server (this machine under any of its names).
bool namedBy(const std::vector<ParamInstall>& sets, const QString& server)
{
    const bool here = servesDrive(server, {});
    return std::any_of(sets.begin(), sets.end(), [&](const ParamInstall& set) {
        return here ? servesDrive(set.host, {})
                    : set.host.trimmed().compare(server.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

// The servers of the machine's drives that no parameter file names: the one a share is
// mounted from, or this machine for a folder of its own.
QStringList freeServers(const std::vector<ParamInstall>& sets)
{
    QStringList free;
    for (const QString& drive : knownDrives()) {
        const QString server = driveServer(drive);
        const QString name = server.isEmpty() ? QSysInfo::machineHostName() : server;
        if (!free.contains(name, Qt::CaseInsensitive) && !namedBy(sets, name))
            free << name;
    }
    free.sort(Qt::CaseInsensitive);
    return free;
}

// The drives of a server that hold no parameter file: the shares mounted from it, or the
// folders of this machine when it is the server.
QStringList sharesOf(const QString& server)
{
    QStringList shares;
    for (const QString& drive : knownDrives())
        if (servesDrive(server, driveServer(drive))
            && !QFileInfo::exists(ParamInstall::fileOnDrive(drive)))
            shares << drive;
    return shares;
}

QString alreadyNamed(const QString& server)
{
    return QStringLiteral("Le serveur %1 a déjà son fichier de paramètres.").arg(server);
}

// A server and its share, with a new file on it: empty when cancelled; a refusal throws
// core::Failure.
QString addServer(QWidget* parent, const std::vector<ParamInstall>& sets, const QStringList& free,
    MachineChanges& changes)
{
    ParamInstall set;
    if (!DemandeServeur(&set.host, &set.platform, parent, free))
        return {};
    if (namedBy(sets, set.host)) {
        forms::information(alreadyNamed(set.host));
        return {};
    }
    // The share's own path on the server, shown where the share is chosen: by default the
    // one the server's platform gives.
    QString serverPath = set.serverFolder(QString());
    const QString drive = DemandeUnite(
        sharesOf(set.host), ParamFilePrompt(true, set.host), true, parent, &serverPath, &changes);
    if (drive.isEmpty())
        return {};
    const QString file = ParamInstall::fileOnDrive(drive);
    if (file.isEmpty() || !changes.makeFolder(QFileInfo(file).absolutePath()))
        throw core::Failure(QStringLiteral("Impossible de créer le répertoire \r\n")
            + QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file)) {
        ParamInstall().load(file);
        return drive;
    }
    const QString letter = set.addDrive(drive);
    for (ParamInstall::Drive& d : set.drives)
        if (d.letter == letter)
            d.localPath = serverPath;
    try {
        set.save(file);
    } catch (const core::Failure& f) {
        throw core::Failure(
            f.text() + QStringLiteral("\r\nVérifiez vos droits en écriture sur cette unité"));
    }
    changes.madeFile(file);
    return drive;
}

// Corrects the server that a file names (mistyped when it was made), as long as no
// installation was made from it; whether it changed. A file that cannot be written throws
// core::Failure.
bool correctServer(QWidget* parent, ParamInstall& set, const std::vector<ParamInstall>& sets)
{
    if (installationsReferTo(set.parametersDrive())) {
        forms::information(referredFileRefusal());
        return false;
    }
    std::vector<ParamInstall> others;
    for (const ParamInstall& other : sets)
        if (QFileInfo(other.file) != QFileInfo(set.file))
            others.push_back(other);
    ParamInstall changed = set;
    if (!DemandeServeur(&changed.host, &changed.platform, parent, freeServers(others))
        || (changed.host == set.host && changed.platform == set.platform))
        return false;
    if (namedBy(others, changed.host)) {
        forms::information(alreadyNamed(changed.host));
        return false;
    }
    changed.save();
    set = changed;
    return true;
}

QString serverLine(const ParamInstall& set)
{
    return set.host.toUpper() + QStringLiteral(" (") + set.platform + QLatin1Char(')');
}

// The network file: the only one found, the one chosen among several (the recorded one
// first), or a new server's, added directly when there is none or beside the others in the
// choice, while a server of the machine's drives has no file (`mayAddServer`).
QString networkDrive(
    QWidget* parent, bool mayAddServer, const QString& recorded, MachineChanges& changes)
{
    std::vector<ParamInstall> sets = filesOnDrives(true);
    dropSharedServers(sets);
    QStringList free = mayAddServer ? freeServers(sets) : QStringList();
    if (sets.empty()) {
        if (!free.isEmpty())
            return addServer(parent, sets, free, changes);
        // The drives that could hold a server's file: any but those of a local file.
        QStringList reachable = knownDrives();
        for (const ParamInstall& local : filesOnDrives(false))
            reachable.removeAll(local.parametersDrive());
        forms::information(reachable.isEmpty() || mayAddServer
                ? QStringLiteral("Votre poste n'a accès à aucune unité réseau !")
                : QStringLiteral(
                    "Aucun fichier de paramètres valide n'a été trouvé sur le réseau"));
        return {};
    }
    if (sets.size() == 1 && free.isEmpty())
        return sets.front().parametersDrive();
    QDialog dialog(parent);
    auto* layout = setUp<QVBoxLayout>(
        dialog, "TFormSelectDriveParam", QStringLiteral("Serveurs Interbase disponibles"));
    layout->addWidget(
        named(new QLabel(QStringLiteral("Avec quel serveur Interbase souhaitez-vous travailler ?"),
                  &dialog),
            "LabelMessage"));
    auto* list = named(new QListWidget(&dialog), "ListBoxServeurs");
    for (const ParamInstall& set : sets)
        list->addItem(serverLine(set));
    layout->addWidget(list);
    auto* add = named(
        new QPushButton(QStringLiteral("Ajouter un serveur"), &dialog), "BitBtnAjouterServeur");
    add->setVisible(!free.isEmpty());
    layout->addWidget(add);
    // A server's name mistyped when its file was made is corrected here.
    auto* correct = named(
        new QPushButton(QStringLiteral("Modifier le serveur"), &dialog), "BitBtnModifierServeur");
    correct->setVisible(mayAddServer);
    correct->setEnabled(false);
    layout->addWidget(correct);
    QPushButton* ok = nullptr;
    QHBoxLayout* buttons = okCancel(dialog, &ok);
    forms::connectHandler(&dialog, list, &QListWidget::currentRowChanged, [ok, correct](int row) {
        ok->setEnabled(row >= 0);
        correct->setEnabled(row >= 0);
    });
    forms::connectHandler(&dialog, add, &QPushButton::clicked, [&] {
        const QString drive = addServer(&dialog, sets, free, changes);
        if (drive.isEmpty())
            return;
        ParamInstall added;
        added.load(ParamInstall::fileOnDrive(drive)); // a refusal is shown by the handler
        const auto same = std::find_if(sets.begin(), sets.end(),
            [&](const ParamInstall& set) { return QFileInfo(set.file) == QFileInfo(added.file); });
        const int row = int(same - sets.begin());
        if (same == sets.end()) {
            sets.push_back(added);
            list->addItem(serverLine(added));
        }
        list->setCurrentRow(row);
        free = freeServers(sets);
        add->setVisible(!free.isEmpty());
    });
    forms::connectHandler(&dialog, correct, &QPushButton::clicked, [&] {
        const int row = list->currentRow();
        if (row < 0 || !correctServer(&dialog, sets[size_t(row)], sets))
            return;
        list->item(row)->setText(serverLine(sets[size_t(row)]));
        free = freeServers(sets);
        add->setVisible(!free.isEmpty());
    });
    int preselected = sets.size() == 1 ? 0 : -1;
    for (size_t i = 0; i < sets.size(); ++i)
        if (!recorded.isEmpty() && sets[i].parametersDrive() == recorded)
            preselected = int(i);
    list->setCurrentRow(preselected);
    layout->addLayout(buttons);
    if (forms::execModal(dialog) != QDialog::Accepted || list->currentRow() < 0)
        return {};
    return sets[size_t(list->currentRow())].parametersDrive();
}

void newLocalSet(ParamInstall& set, const QString& drive, const QString& file)
{
    set.platform = QStringLiteral("LINUX");
    set.addDrive(drive);
    set.save(file);
}

// The local file: the only one found, or a new one on the disk asked.
QString localDrive(QWidget* parent, MachineChanges& changes)
{
    const std::vector<ParamInstall> sets = filesOnDrives(false);
    if (sets.size() > 1)
        throw core::Failure(QStringLiteral(
            "Plusieurs fichiers de paramètres valides ont été trouvés sur ce poste"));
    if (sets.size() == 1)
        return sets.front().parametersDrive();
    // Only local folders: never a share of the network.
    const QStringList network = networkDrives();
    QStringList local;
    for (const QString& drive : knownDrives())
        if (!network.contains(drive) && isLocalFolder(mountPoint(drive), network))
            local << drive;
    // Without any local disk a folder typed becomes one.
    const QString drive
        = DemandeUnite(local, ParamFilePrompt(false), false, parent, nullptr, &changes);
    if (drive.isEmpty())
        throw core::Failure(local.isEmpty()
                ? QStringLiteral("Aucune unité locale n'est disponible sur ce poste")
                : QStringLiteral("Aucun disque local n'a été sélectionné"));
    const QString file = ParamInstall::fileOnDrive(drive);
    if (file.isEmpty() || !changes.makeFolder(QFileInfo(file).absolutePath()))
        throw core::Failure(QStringLiteral("Impossible de créer le répertoire \r\n")
            + QFileInfo(file).absolutePath());
    ParamInstall set;
    if (QFileInfo::exists(file))
        set.load(file);
    else {
        newLocalSet(set, drive, file);
        changes.madeFile(file);
    }
    return drive;
}

} // namespace

QString DemandeCodeEts(QWidget* parent)
{
    QDialog dialog(parent);
    auto* layout = setUp<QVBoxLayout>(
        dialog, "TFormCreateEts", QStringLiteral("Code de votre établissement"));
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
    QPushButton* ok = nullptr;
    QHBoxLayout* buttons = okCancel(dialog, &ok);
    forms::connectHandler(
        &dialog, edit, &QLineEdit::textChanged, [ok, invalid](const QString& text) {
            const QString code = text.trimmed().toUpper();
            ok->setEnabled(validCode(code));
            invalid->setVisible(code.size() == 8 && !validCode(code));
        });
    layout->addLayout(buttons);
    if (forms::execModal(dialog) != QDialog::Accepted)
        return {};
    // A click reaches OK even when the code was refused: check it again.
    const QString code = edit->text().trimmed().toUpper();
    return validCode(code) ? code : QString();
}

QString ChoisitEtablissement(const QStringList& codes, QWidget* parent)
{
    const int row = chooseLine("TFormSelectEts", QStringLiteral("Sélection d'un établissement"), {},
        "ListBoxEts", codes, parent);
    return row < 0 ? QString() : codes.at(row);
}

QString ParamFilePrompt(bool network, const QString& server)
{
    return network
        ? QStringLiteral("Veuillez indiquer l'unité réseau du serveur %1 où le programme pourra "
                         "enregistrer les paramètres pour ce type d'installation.")
              .arg(server)
        : QStringLiteral("Veuillez indiquer le disque local où le programme pourra enregistrer "
                         "les paramètres pour ce type d'installation.");
}

QString DemandeUnite(const QStringList& drives, const QString& prompt, bool network,
    QWidget* parent, QString* serverPath, MachineChanges* changes)
{
    QDialog dialog(parent);
    auto* layout = setUp<QGridLayout>(dialog, "TFormSelectUnite",
        network ? QStringLiteral("Sélection d'une unité réseau")
                : QStringLiteral("Sélection d'un disque local"));
    auto* message = named(new QLabel(prompt, &dialog), "LabelMessage");
    message->setWordWrap(true);
    layout->addWidget(message, 0, 0, 1, 3);
    auto* combo = named(new QComboBox(&dialog), "ComboBoxDrive");
    combo->addItems(drives);
    const QString preferred = network ? QStringLiteral("F:") : QStringLiteral("C:");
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
    QLineEdit* pathOnServer = nullptr;
    if (serverPath) {
        layout->addWidget(
            new QLabel(QStringLiteral("Chemin de ce partage sur le serveur :"), &dialog), 3, 0);
        pathOnServer = named(new QLineEdit(*serverPath, &dialog), "EditCheminLocal");
        layout->addWidget(pathOnServer, 3, 1, 1, 2);
    }
    QPushButton* ok = nullptr;
    layout->addLayout(okCancel(dialog, &ok), 4, 0, 1, 3);
    const auto refresh = [=] {
        where->setText(mountPoint(combo->currentText()));
        combo->setEnabled(folder->text().trimmed().isEmpty() && combo->count() > 0);
        ok->setEnabled(!folder->text().trimmed().isEmpty() || combo->currentIndex() >= 0);
    };
    forms::connectHandler(&dialog, combo, &QComboBox::currentIndexChanged, refresh);
    forms::connectHandler(&dialog, folder, &QLineEdit::textChanged, refresh);
    forms::connectHandler(&dialog, browse, &QPushButton::clicked, [&dialog, folder] {
        QFileDialog files(&dialog, QStringLiteral("Dossier"), folder->text());
        files.setObjectName(QStringLiteral("FileDialogDossier"));
        files.setFileMode(QFileDialog::Directory);
        files.setOption(QFileDialog::ShowDirsOnly);
        if (forms::execModal(files) == QDialog::Accepted && !files.selectedFiles().isEmpty())
            folder->setText(files.selectedFiles().first());
    });
    refresh();
    if (forms::execModal(dialog) != QDialog::Accepted)
        return {};
    if (pathOnServer)
        *serverPath = pathOnServer->text().trimmed();
    const QString typed = folder->text().trimmed();
    if (typed.isEmpty())
        return combo->currentText();
    if (!network && !isLocalFolder(typed, networkDrives())) {
        forms::error(QStringLiteral("Le dossier %1 est sur le réseau : indiquez un dossier de ce "
                                    "poste.")
                         .arg(typed));
        return {};
    }
    if (!(changes ? changes->makeFolder(typed) : QDir().mkpath(typed))) {
        forms::error(QStringLiteral("Impossible de créer le répertoire \r\n") + typed);
        return {};
    }
    bool made = false;
    const QString letter = letterForFolder(typed, &made);
    if (made && changes)
        changes->setNewMachineValue(DrivesKey, letter.left(1), mountPoint(letter));
    return letter;
}

bool DemandeServeur(QString* server, QString* platform, QWidget* parent, const QStringList& servers)
{
    QDialog dialog(parent);
    auto* layout
        = setUp<QVBoxLayout>(dialog, "TFormSelectHost", QStringLiteral("Serveur Interbase"));
    auto* message
        = named(new QLabel(QStringLiteral("Sur quelle machine est hébergé le serveur Interbase ?"),
                    &dialog),
            "LabelMessage");
    layout->addWidget(message);
    // The servers offered, or another name typed (the one its workstations reach it by).
    auto* choice = named(new QComboBox(&dialog), "ComboBoxServeur");
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    choice->addItems(servers);
    QLineEdit* host = choice->lineEdit();
    host->setObjectName(QStringLiteral("EditServeur"));
    host->setText(server->isEmpty() ? servers.value(0) : *server);
    layout->addWidget(choice);
    auto* linuxButton = named(new QRadioButton(QStringLiteral("Linux"), &dialog), "RadioLinux");
    auto* windowsButton
        = named(new QRadioButton(QStringLiteral("Windows"), &dialog), "RadioWindows");
    (*platform == QLatin1String("WINDOWS") ? windowsButton : linuxButton)->setChecked(true);
    layout->addWidget(linuxButton);
    layout->addWidget(windowsButton);
    QPushButton* ok = nullptr;
    QHBoxLayout* buttons = okCancel(dialog, &ok);
    ok->setEnabled(!host->text().trimmed().isEmpty());
    forms::connectHandler(&dialog, host, &QLineEdit::textChanged,
        [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    layout->addLayout(buttons);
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

bool DetermineUniteParametres(
    bool network, QWidget* parent, bool mayAddServer, MachineChanges* changes)
{
    MachineChanges untracked;
    MachineChanges& noted = changes ? *changes : untracked;
    const QString value = paramDriveValue(network);
    const QString recorded = sys::Settings::value(SetupKey, value).toString().trimmed();
    // A server's installation chooses among the servers each time: it may add another one.
    const bool choosing = network && mayAddServer;
    if (!choosing && !recorded.isEmpty() && ParamInstall::moveFromOlderPlace(recorded))
        return true;
    const QString drive
        = network ? networkDrive(parent, mayAddServer, recorded, noted) : localDrive(parent, noted);
    if (drive.isEmpty())
        return false;
    if (drive != recorded)
        noted.setMachineValue(SetupKey, value, drive);
    return true;
}

} // namespace deploy
