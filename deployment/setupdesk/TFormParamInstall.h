#pragma once
#include <QDialog>

#include <vector>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/Uninstaller.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace setupdesk
{

// "Paramètres d'installation": the establishment codes and the drive of each group of the
// parameter set. OK checks the fields again (a code typed and not added must be valid),
// then writes the set; a refused field or a failed write is said and the dialog stays
// open with the user's edits, the set unchanged.
//
// Two changes are written at once, whatever the dialog's end: the establishment code from
// which the server administrator's password is derived ("Modifier", on the server's set)
// and the place of the parameter file ("Déplacer le fichier"). The server's account keeps
// the password chosen at installation: a change of code never touches it.
class TFormParamInstall : public QDialog
{
public:
    // The set of a single-user machine, which is also its server's.
    explicit TFormParamInstall(deploy::ParamInstall& parameters, QWidget* parent = nullptr);
    // `parameters` is edited; `host` is the server's set (the same object but for the
    // administrator kind); the drives offered are local for the single-user and
    // administrator kinds, network ones otherwise.
    TFormParamInstall(deploy::ParamInstall& parameters, deploy::ParamInstall& host,
        deploy::InstallKind kind, QWidget* parent = nullptr);

    void SpeedButtonAjouterClick();
    void BitBtnOkClick();
    void ListBoxGroupesClick();
    void BitBtnSourceMDPClick();
    void BitBtnChangeDriveIniClick();

private:
    void storeShownGroup();
    bool fieldsValid();

    bool networkDrives() const;

    deploy::ParamInstall& parameters_;
    deploy::ParamInstall& host_;
    deploy::InstallKind kind_;
    std::vector<deploy::ParamInstall::Group> groups_;
    int shownGroup_ = -1;
    QListWidget* ListBoxCodeEts;
    QLineEdit* MaskEditCodeEts;
    QPushButton* SpeedButtonAjouter;
    QListWidget* ListBoxGroupes;
    QLabel* LabelGroupeNom;
    QComboBox* ComboBoxUnite;
    QLabel* LabelSourceMDP;
    QLabel* LabelHostIB;
    QPushButton* BitBtnSourceMDP;
    QPushButton* BitBtnParamLinux;
    QLabel* LabelDriveIni;
    QPushButton* BitBtnChangeDriveIni;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
};

// Asks the drive of a group that has none (the drives of the set), naming the group by its
// label (its long name in the catalogue); with one drive, it is taken without asking. False
// when none was chosen.
bool DemandeUniteGroupe(
    deploy::ParamInstall& parameters, const QString& group, const QString& label, bool local);

} // namespace setupdesk
