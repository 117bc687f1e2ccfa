/*
 * Lets the user choose the new milk category for one old category and saves the pair. AfficheLigne
 * copies the list's current row into the fields and puts its present mapping in the combo. From
 * there selectionChanged keeps the new unit, the new amount and the two saving buttons in step
 * with the combo, and BtOkClick checks the choice once more before writing it through the base
 * class's save.
 */
#include "milkswitch/TfrmDetailCategorie.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "milkswitch/CategoryCombo.h"
#include "milkswitch/Failure.h"
#include "milkswitch/TdmBasculeOnilait.h"
#include "milkswitch/TfrmVisuBasculeCategorie.h"
#include "milkswitch/kit/MessageDovren.h"
#include "milkswitch/kit/NumberEdit.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

// An amount as its shortest decimal text (up to four decimals).
QString shortDecimal(double v)
{
    QString t = fixedText(v, 4);
    // The test for a point keeps the zeros of the whole part: "12.5000" becomes "12.5", and
    // "100.0000" loses its decimals, then the point, and stops at "100". Without that test it
    // would go on down to "1".
    while (t.contains(QLatin1Char('.'))
        && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

} // namespace

TfrmDetailCategorie::TfrmDetailCategorie(TfrmVisuBasculeCategorie& list, QWidget* parent)
    : StepDetail(list, parent)
{
    setObjectName(QStringLiteral("frmDetailCategorie"));
    setHelpContext(21);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* oldGroup = new QGroupBox(QStringLiteral("Ancienne catégorie"), this);
    auto* oldGrid = new QGridLayout(oldGroup);
    edOldCode = disabledEdit(oldGroup, "edOldCode");
    edOldUnite = disabledEdit(oldGroup, "edOldUnite");
    edOldMontant = new TNumberEdit(oldGroup, 0);
    edOldMontant->setObjectName(QStringLiteral("edOldMontant"));
    edOldMontant->setEnabled(false);
    addRow(oldGrid, QStringLiteral("Code"), edOldCode);
    addRow(oldGrid, QStringLiteral("Unité"), edOldUnite);
    addRow(oldGrid, QStringLiteral("Montant"), edOldMontant);
    layout->addWidget(oldGroup);

    auto* newGroup = new QGroupBox(QStringLiteral("Nouvelle catégorie"), this);
    auto* newGrid = new QGridLayout(newGroup);
    cbNewCode = new CategoryCombo(newGroup, "cbNewCode", 6);
    cbNewCode->setMinimumContentsLength(40);
    edNewUnite = disabledEdit(newGroup, "edNewUnite");
    edNewMontant = new TNumberEdit(newGroup, 5);
    edNewMontant->setObjectName(QStringLiteral("edNewMontant"));
    edNewMontant->setEnabled(false);
    addRow(newGrid, QStringLiteral("Code"), cbNewCode);
    addRow(newGrid, QStringLiteral("Unité"), edNewUnite);
    addRow(newGrid, QStringLiteral("Montant"), edNewMontant);
    layout->addWidget(newGroup);

    addButtons(layout, "BtOk");

    // Filled before the handler below is attached, so filling the combo does not run
    // selectionChanged while the dialog is still being built.
    cbNewCode->fill(OuvreCategories(list_.database()), true);
    cbNewCode->selectionChanged = [this] { selectionChanged(); };
    setModalResult(forms::mrOk);
}

void TfrmDetailCategorie::selectionChanged()
{
    const CategoryChoice* c = cbNewCode->selected();
    edNewUnite->setText(c ? c->unite : QString());
    if (c)
        edNewMontant->setValue(c->montant);
    else
        edNewMontant->clear();
    // With no category selected there is no id to save, so both saving buttons stay disabled until
    // the combo holds a real choice.
    BtOk->setEnabled(c != nullptr);
    BtAppliquer->setEnabled(c != nullptr);
}

void TfrmDetailCategorie::AfficheLigne()
{
    const db::DataSet& ds = list_.qrGrilleVisu();
    auto v = [&ds](const char* f) { return ds.value(QString::fromLatin1(f)); };
    edOldCode->setText(v("CODEOLD").toString());
    edOldUnite->setText(v("UNITEOLD").toString());
    edOldMontant->setText(shortDecimal(v("MONTANTOLD").toDouble()));
    // The combo is set by text, so this text has to be built by the same itemTextOf rule as the
    // combo's own items.
    cbNewCode->showText(
        CategoryCombo::itemTextOf(v("CODENEW").toString(), v("LIBELLENEW").toString()));
    // Called directly so that the unit, amount and buttons match the new row whether or not
    // showText reports a change.
    selectionChanged();
}

bool TfrmDetailCategorie::BtOkClick()
{
    // Taking the focus away from the combo ends any typing still in progress there before the
    // fields are checked.
    BtOk->setFocus();
    if (!fieldsValid())
        return false;
    // The choice is checked again here: a click may come right after a refused text.
    cbNewCode->selectExact();
    const CategoryChoice* c = cbNewCode->selected();
    if (!c)
        return false;
    // IdAncien is a reference to the base class's Cle, so the old category written is the one the
    // base currently holds.
    return save([&](db::Save& s) { MajNouvelleCategorie(s, IdAncien, c->id); });
}

QWidget* TfrmDetailCategorie::firstField() const
{
    return cbNewCode;
}

void OuvreDetailCategorie(const QString& caption, int mode, TfrmVisuBasculeCategorie& list, int id)
{
    TfrmDetailCategorie dialog(list, QApplication::activeWindow());
    ouvreDetail(dialog, caption, mode, id);
}

} // namespace milkswitch
