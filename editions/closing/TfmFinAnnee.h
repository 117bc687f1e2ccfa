#pragma once
#include <QStringList>

#include <functional>

#include "editions/closing/YearEndChecks.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QPushButton;
class QStatusBar;

namespace stock
{

class TdmMain;
struct WorkingState;

// The year-end closing: the editions still to print (the mandatory ones refuse the closing,
// the others ask), the confirmations, the last editions of the year, then the roll-over of
// the stock database in one save. After its commit the generators start again, the order
// files of this establishment and domain are deleted and the run goes on in the new year,
// in the food activity; `refreshMain` shows it on the main window.
class TfmFinAnnee : public forms::Form
{
public:
    TfmFinAnnee(WorkingState& state, TdmMain& dm, std::function<void()> refreshMain = {},
        QWidget* parent = nullptr);

    QCheckBox* cbFCJ;
    QCheckBox* cbFCA;
    QCheckBox* cbInventaire;
    QCheckBox* cbFicheArticle;
    QCheckBox* cbFicheFou;
    QCheckBox* cbFeuilleCorrection;
    QCheckBox* cbListeEffectifsNourris;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;
    QStatusBar* StatusBar1;

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    // The revaluation of the stock in its own save; false when it failed.
    bool calculeta();
    // The roll-over and what follows its commit; false when nothing was closed.
    bool maj();

private:
    bool othersAttached();
    void lastEditions();
    void startNewYear(int newYear);

    WorkingState& state_;
    TdmMain& dm_;
    std::function<void()> refreshMain_;
    PendingEditions pending_;
    bool food_ = true;
};

} // namespace stock
