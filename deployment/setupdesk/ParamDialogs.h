#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace deploy
{
class ParamInstall;
}

namespace setupdesk
{

// The small dialogs with which setupdesk finds or makes the parameter file of a kind of
// installation and asks the establishment code. Each goes through the modal seam.

// "Code de votre établissement" (TFormCreateEts): OK is enabled only for a valid code;
// empty when cancelled.
QString DemandeCodeEts(QWidget* parent = nullptr);

// "Sélection d'un établissement" (TFormSelectEts) among `codes`; empty when cancelled.
QString ChoisitEtablissement(const QStringList& codes, QWidget* parent = nullptr);

// A local disk or a network share (TFormSelectUnite): one of `drives`, or a folder typed
// or browsed, which gets a drive letter of its own. "X:", or empty when cancelled.
QString DemandeUnite(const QStringList& drives, const QString& prompt, bool network = false,
    QWidget* parent = nullptr);

// The machine of the database server and its platform ("LINUX" or "WINDOWS")
// (TFormSelectHost), confirmed by the user; false when cancelled.
bool DemandeServeur(QString* server, QString* platform, QWidget* parent = nullptr);

// The parameter file of a kind of installation, made on its first run: the disk (or the
// server and its share) asked, the folder made, a new file written there and the drive
// recorded for the kind ("Local" or "Reseau"). Nothing is asked when the file exists. False
// with the French reason (empty when the user cancelled).
bool DetermineUniteParametres(bool network, QString* error, QWidget* parent = nullptr);

} // namespace setupdesk
