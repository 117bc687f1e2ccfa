/*
 * Connects the buttons of a detail dialog to saving and to walking through the rows of its list.
 * ouvreDetail sets the title, mode and key, then fills and shows the dialog; "OK + Suivant" saves,
 * moves the list on and fills the same dialog again. The list's data set must be open, as the next
 * row is looked up there.
 */
#include "milkswitch/StepDetail.h"

#include <QBoxLayout>
#include <QPushButton>

#include "milkswitch/Failure.h"
#include "milkswitch/StepList.h"
#include "milkswitch/kit/MessageDovren.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Layouts.h"

namespace milkswitch
{

StepDetail::StepDetail(StepList& list, QWidget* parent)
    : TfrmModeleDetail(parent)
    , list_(list)
{
}

void StepDetail::addButtons(QBoxLayout* layout, const char* okName)
{
    QHBoxLayout* const buttons = forms::okCancelHelpRow(static_cast<QWidget*>(this),
        { .ok = { &BtOk, okName },
            .cancel = { &BoutonAnnuler1, "BoutonAnnuler1" },
            .help = { &BoutonAide1, "BoutonAide1", QStringLiteral("&Aide") } },
        { { &BtAppliquer, "BtAppliquer", QStringLiteral("OK + Suivant") } });
    forms::keepTextClear(BtAppliquer);
    layout->addLayout(buttons);
    setDefaultButton(BtAppliquer);
    setCancelButton(BoutonAnnuler1);
    // A refused save leaves the dialog open, so the user's input is not lost.
    on(BtOk, &QPushButton::clicked, [this] {
        if (BtOkClick())
            closeCompleted(forms::mrOk, BtOk);
    });
    on(BtAppliquer, &QPushButton::clicked, &StepDetail::BtAppliquerClick);
    on(BoutonAnnuler1, &QPushButton::clicked,
        [this] { closeCancelled(forms::mrCancel, BoutonAnnuler1); });
    on(BoutonAide1, &QPushButton::clicked, [this] { showHelp(); });
}

bool StepDetail::save(const std::function<void(db::Save&)>& writes)
{
    return list_.save(writes);
}

void StepDetail::BtAppliquerClick()
{
    if (!BtOkClick())
        return;
    db::DataSet& ds = list_.qrGrilleVisu();
    const int next = ds.recNo() + 1;
    // Rows count from 0: with 5 rows, standing on row 4 gives next = 5, so the dialog closes.
    if (next >= ds.recordCount()) {
        closeCompleted(forms::mrOk, BtAppliquer);
        return;
    }
    Cle = ds.valueAt(next, ds.fieldNames().value(0)).toInt();
    // Set before Charge, which positions the grid on IdCourant; AfficheLigne then shows the list's
    // current row.
    list_.IdCourant = Cle;
    list_.Charge();
    AfficheLigne();
    firstField()->setFocus();
}

void ouvreDetail(StepDetail& dialog, const QString& caption, int mode, int id)
{
    dialog.setWindowTitle(caption);
    dialog.Mode = mode;
    dialog.Cle = id;
    if (mode != 1)
        return;
    dialog.AfficheLigne();
    dialog.showModal();
}

} // namespace milkswitch
