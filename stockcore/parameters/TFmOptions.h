#pragma once
#include <functional>
#include <memory>

#include "platform/forms/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace stock
{

class TdmProfils;

// The display options (menu Affichage > Options): tool bar and status bar shown or not,
// preferred tiling. OK applies them at once to the main window (its items mitABarreoutils
// and mitABarreetat, its tool bar pnToolsBarMain and status bar stbpiedpage, found by name)
// and calls `refreshMain`, then saves them for the user in PARAM_AFFICH of the profiles
// database. The dialog holds its own profiles data module while it is open.
class TFmOptions : public forms::Form
{
public:
    explicit TFmOptions(QWidget* mainWindow = nullptr, std::function<void()> refreshMain = {},
        QWidget* parent = nullptr);
    ~TFmOptions() override;

    QTabWidget* pcOptions;
    QWidget* tshtGeneral;
    QCheckBox* chbAffBarrOut;
    QCheckBox* chbAffBarrEtat;
    QRadioButton* rdbMosHoriz;
    QRadioButton* rdbMosVerti;
    QCheckBox* chbOptDefaut;
    QPushButton* btbValide;
    QPushButton* btbAnnuler;
    QPushButton* btbAide;

    TdmProfils& dmProfils() { return *profils_; }

    void FormCreate();
    void chbOptDefautClick();
    void btbValideClick();
    void btbAnnulerClick();
    void btbAideClick();

private:
    void applyToMainWindow();

    QWidget* mainWindow_;
    std::function<void()> refreshMain_;
    std::unique_ptr<TdmProfils> profils_;
};

} // namespace stock
