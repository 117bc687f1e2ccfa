/*
 * Asks whether a printout came out right and returns the choice as an item index. ask() builds a
 * dialog on the stack, replaces the designed texts where it is given others, shows it modally and
 * then reads the radio group. The constructor lays out the question above and the buttons below;
 * OK does no more than close, because the answer lives in the radio group and not in the modal
 * result.
 */
#include "stockcore/ui/TfmVoirListeEntrees2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/DBRadioGroup.h"

TfmVoirListeEntrees2::TfmVoirListeEntrees2(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("fmVoirListeEntrees2"));
    setWindowTitle(QStringLiteral("Edition de la liste des entrées"));

    auto* layout = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("pnlHaut"));
    auto* upperLayout = new QVBoxLayout(upper);
    lblquestion = new QLabel(
        QStringLiteral("L'édition de la liste des entrées est-elle correcte ?"), upper);
    lblquestion->setObjectName(QStringLiteral("lblquestion"));
    lblquestion2 = new QLabel(upper);
    lblquestion2->setObjectName(QStringLiteral("lblquestion2"));
    upperLayout->addWidget(lblquestion);
    upperLayout->addWidget(lblquestion2);

    rdgChoix = new forms::DBRadioGroup(upper);
    rdgChoix->setObjectName(QStringLiteral("rdgChoix"));
    rdgChoix->setTitle(QStringLiteral("Votre Choix"));
    // The order fixes the answer's value: "Oui" is index 0 and "Non" index 1, and ask() returns
    // that index unchanged.
    rdgChoix->setItems({ QStringLiteral("Oui"), QStringLiteral("Non") });
    // The items stand side by side in three columns.
    delete rdgChoix->layout();
    // A widget accepts a new layout only once the old one is gone. Deleting a layout does not
    // delete the buttons it arranged, so they can be placed again here.
    auto* columns = new QGridLayout(rdgChoix);
    for (int i = 0; i < rdgChoix->count(); ++i)
        columns->addWidget(rdgChoix->button(i), 0, i);
    // Two choices fill columns 0 and 1; the empty column 2 still takes its share of the width.
    for (int c = 0; c < 3; ++c)
        columns->setColumnStretch(c, 1);
    // "Oui" is chosen from the start, so a dialog closed untouched answers 0.
    rdgChoix->setItemIndex(0);
    upperLayout->addWidget(rdgChoix);
    layout->addWidget(upper);

    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("pnlBas"));
    QHBoxLayout* const buttons = forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .help = { &btnAide, nullptr, QStringLiteral("&Aide") } });
    // The buttons stand in the middle of the foot.
    buttons->addStretch();
    // setLayout also makes lower the parent of the widgets in the row.
    lower->setLayout(buttons);
    layout->addWidget(lower);

    // Any close reads the answer from the radio group: nothing to ask, nothing to undo.
    setCloseQuestion(QString());
    on(btnOK, &QPushButton::clicked, &TfmVoirListeEntrees2::btnOKClick);
    // No help topic is attached to this dialog: its help button shows nothing.

    FormCreate();
}

void TfmVoirListeEntrees2::FormCreate() { }

void TfmVoirListeEntrees2::btnOKClick()
{
    closeCompleted(forms::mrOk, btnOK);
}

int TfmVoirListeEntrees2::ask(
    const QString& caption, const QString& question, const QString& question2)
{
    TfmVoirListeEntrees2 dialog;
    // The test is isNull and not isEmpty: an empty text that is not null does replace the designed
    // one.
    if (!caption.isNull())
        dialog.setWindowTitle(caption);
    if (!question.isNull())
        dialog.lblquestion->setText(question);
    if (!question2.isNull())
        dialog.lblquestion2->setText(question2);
    // The modal result is dropped, as every way of closing leads to the same reading of the group.
    dialog.showModal();
    return dialog.rdgChoix->itemIndex();
}
