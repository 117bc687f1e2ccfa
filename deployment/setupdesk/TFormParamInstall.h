#pragma once
#include <QDialog>

#include <vector>

#include "deployment/common/ParamInstall.h"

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
class TFormParamInstall : public QDialog
{
public:
    TFormParamInstall(deploy::ParamInstall& parameters, QWidget* parent = nullptr);

    void SpeedButtonAjouterClick();
    void BitBtnOkClick();
    void ListBoxGroupesClick();

private:
    void storeShownGroup();
    bool fieldsValid();

    deploy::ParamInstall& parameters_;
    std::vector<deploy::ParamInstall::Group> groups_;
    int shownGroup_ = -1;
    QListWidget* ListBoxCodeEts;
    QLineEdit* MaskEditCodeEts;
    QPushButton* SpeedButtonAjouter;
    QListWidget* ListBoxGroupes;
    QLabel* LabelGroupeNom;
    QComboBox* ComboBoxUnite;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
};

// Asks the drive of a group that has none (the drives of the set); with one drive, it is
// taken without asking. False when none was chosen.
bool DemandeUniteGroupe(deploy::ParamInstall& parameters, const QString& group, bool local);

} // namespace setupdesk
