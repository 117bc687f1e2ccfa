#pragma once
#include <QDialog>

#include <memory>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/Uninstaller.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace removaldesk
{

// removaldesk's window: the kinds of installation of this machine, then the applications
// of the chosen kind's uninstall folder, each removed by "Supprimer". Without expert mode
// only the single-user kind is offered.
class TFormUnInstall : public QDialog
{
public:
    // `expert`: unlocked already (tests); otherwise the lock is shown.
    explicit TFormUnInstall(std::optional<bool> expert = std::nullopt, QWidget* parent = nullptr);
    ~TFormUnInstall() override;

    void SpeedButtonKindClick(deploy::InstallKind kind);
    void ButtonUnInstallClick();
    void SpeedButtonRetourClick();

    bool ModeExpert() const { return expert_; }

private:
    void refreshList();
    QPushButton* kindButton(deploy::InstallKind kind) const;

    bool expert_ = false;
    deploy::InstallKind kind_ = deploy::InstallKind::Server;
    deploy::ParamInstall params_;
    std::unique_ptr<deploy::Uninstaller> uninstaller_;
    QPushButton* SpeedButtonServeur;
    QPushButton* SpeedButtonClient;
    QPushButton* SpeedButtonMonoposte;
    QPushButton* SpeedButtonAdmin;
    QLabel* LabelModeExpert;
    QWidget* PanelAppli;
    QLabel* LabelKind;
    QLabel* LabelInstructions;
    QPushButton* SpeedButtonRetour;
    QListWidget* ListBoxAppli;
    QPushButton* ButtonUnInstall;
    QPushButton* btQuitter;
};

// The choice of an application that ships its own uninstaller: 0 cancel, 1 the standard
// removal, 2 its uninstaller. Without expert mode, 2 without asking.
int ChoisitTypeDesinstallation(bool expert, const QString& description);

} // namespace removaldesk
