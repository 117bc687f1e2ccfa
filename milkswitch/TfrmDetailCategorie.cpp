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
    while (t.contains(QLatin1Char('.'))
        && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

} // namespace

TfrmDetailCategorie::TfrmDetailCategorie(TfrmVisuBasculeCategorie& list, QWidget* parent)
    : TfrmModeleDetail(parent)
    , list_(list)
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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtAppliquer = BoutonAppliquer(this, "BtAppliquer", QStringLiteral("OK + Suivant"));
    BtOk = BoutonOK(this, "BtOk");
    BoutonAnnuler1 = BoutonAnnuler(this, "BoutonAnnuler1");
    BoutonAide1 = BoutonAide(this, "BoutonAide1");
    for (QPushButton* b : { BtAppliquer, BtOk, BoutonAnnuler1, BoutonAide1 })
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setDefaultButton(BtAppliquer);
    setCancelButton(BoutonAnnuler1);

    cbNewCode->fill(OuvreCategories(list_.database()), true);
    cbNewCode->selectionChanged = [this] { selectionChanged(); };
    on(BtOk, &QPushButton::clicked, [this] {
        if (BtOkClick())
            closeCompleted(forms::mrOk, BtOk);
    });
    on(BtAppliquer, &QPushButton::clicked, &TfrmDetailCategorie::BtAppliquerClick);
    on(BoutonAnnuler1, &QPushButton::clicked,
        [this] { closeCancelled(forms::mrCancel, BoutonAnnuler1); });
    on(BoutonAide1, &QPushButton::clicked, [this] { showHelp(); });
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
    cbNewCode->showText(
        CategoryCombo::itemTextOf(v("CODENEW").toString(), v("LIBELLENEW").toString()));
    selectionChanged();
}

bool TfrmDetailCategorie::BtOkClick()
{
    BtOk->setFocus();
    // The choice is checked again here: a click may come right after a refused text.
    cbNewCode->selectExact();
    const CategoryChoice* c = cbNewCode->selected();
    if (!c)
        return false;
    try {
        db::Save save(list_.database(), QStringLiteral("trMaj"));
        MajNouvelleCategorie(save, IdAncien, c->id);
        save.commit();
    } catch (const std::exception& e) {
        AfficheMessage(messageOf(e), mtAvertissement, mbOK);
        return false;
    }
    return true;
}

void TfrmDetailCategorie::BtAppliquerClick()
{
    if (!BtOkClick())
        return;
    db::DataSet& ds = list_.qrGrilleVisu();
    const int next = ds.recNo() + 1;
    if (next >= ds.recordCount()) {
        closeCompleted(forms::mrOk, BtAppliquer);
        return;
    }
    IdAncien = ds.valueAt(next, QStringLiteral("IDOLD")).toInt();
    list_.IdCourant = IdAncien;
    list_.Charge();
    AfficheLigne();
    cbNewCode->setFocus();
}

void OuvreDetailCategorie(const QString& caption, int mode, TfrmVisuBasculeCategorie& list, int id)
{
    TfrmDetailCategorie dialog(list, QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.Mode = mode;
    dialog.IdAncien = id;
    if (mode != 1)
        return;
    dialog.AfficheLigne();
    dialog.showModal();
}

} // namespace milkswitch
