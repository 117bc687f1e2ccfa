#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace deploy
{

class MachineChanges;

// The small dialogs with which the installation tools find or make the parameter file of a
// kind of installation and ask the establishment code. Each goes through the modal seam.

// "Code de votre établissement" (TFormCreateEts): OK is enabled only for a valid code;
// empty when cancelled.
QString DemandeCodeEts(QWidget* parent = nullptr);

// "Sélection d'un établissement" (TFormSelectEts) among `codes`; empty when cancelled.
QString ChoisitEtablissement(const QStringList& codes, QWidget* parent = nullptr);

// The question that asks the drive of a kind's parameter file: a local disk, or a share of
// `server`.
QString ParamFilePrompt(bool network, const QString& server = {});

// A local disk or a network share (TFormSelectUnite): one of `drives`, or a folder typed
// or browsed, which gets a drive letter of its own (a local disk is never a folder of the
// network). With `serverPath`, the share's own path on the server is shown there, to be
// changed. "X:", or empty when cancelled. `changes`, when given, notes the folder and the
// drive letter made.
QString DemandeUnite(const QStringList& drives, const QString& prompt, bool network = false,
    QWidget* parent = nullptr, QString* serverPath = nullptr, MachineChanges* changes = nullptr);

// The machine of the database server and its platform ("LINUX" or "WINDOWS")
// (TFormSelectHost), confirmed by the user; false when cancelled. The dialog offers
// `servers` and opens on the server and platform given, else on the first server offered
// and Linux; another name may be typed.
bool DemandeServeur(
    QString* server, QString* platform, QWidget* parent = nullptr, const QStringList& servers = {});

// Finds the parameter file of a kind of installation and records its drive for the kind
// ("Local" or "Reseau"): the recorded one when its file exists, else the only file of that
// kind on the machine's drives (a local file names no server, a network one does), chosen
// among several network files; a file at its older place is moved to its place first. On a
// first run a local file is made on the local disk asked (a folder typed becomes one). A
// network one only where `mayAddServer` (setupdesk's server kind), which chooses among the
// servers' files at each run, the recorded one first, and may correct the server a file
// names until an installation is made from it: while a server of the machine's drives (the
// one a share is mounted from, or this machine for its own folders) has no file, the server
// and its share are asked (the shares of that server, and the share's path on the server),
// the folder made, a new file written there, directly when no server has one, else by
// "Ajouter un serveur" beside the servers found. False when the user cancelled or was told
// why; a refusal throws core::Failure with its French reason, and a machine setting that
// cannot be written sys::SettingsFailure. `changes`, when given, notes what was written on
// the machine (folders, a new file, the kind's drive, a folder's drive letter).
bool DetermineUniteParametres(bool network, QWidget* parent = nullptr, bool mayAddServer = false,
    MachineChanges* changes = nullptr);

} // namespace deploy
