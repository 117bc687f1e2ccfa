#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace forms
{
class DBRadioGroup;
}

// The question asked after an edition that writes marks once printed: is the printout
// correct? The caller sets the caption and the question (or keeps the designed texts of the
// entries list), shows the dialog and reads the answer from rdgChoix: 0 ("Oui") confirms,
// anything else does not. The answer is read from the radio group whatever closed the
// dialog, so closing it with its close box keeps the choice shown. The dialog reads and
// writes no data and keeps nothing between two uses.
class TfmVoirListeEntrees2 : public forms::Form
{
public:
    explicit TfmVoirListeEntrees2(QWidget* parent = nullptr);

    QLabel* lblquestion;
    QLabel* lblquestion2;
    forms::DBRadioGroup* rdgChoix;
    QPushButton* btnOK;
    QPushButton* btnAide;

    // The whole use by a caller: a fresh dialog with the texts given (a null text keeps the
    // designed one), shown modally, then rdgChoix's item index (0: "Oui").
    static int ask(const QString& caption = QString(), const QString& question = QString(),
        const QString& question2 = QString());

private:
    void FormCreate();
    void btnOKClick();
};
