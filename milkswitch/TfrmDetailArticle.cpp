/*
 * Dialog of the article step: it shows one article with its old category and lets the user choose
 * the new category and equivalence, or take the article out of the milk subsidy. AfficheLigne
 * loads the current row of the list, then AppliqueCase sets the lower fields according to the tick
 * box, and selectionChanged decides whether the dialog can be confirmed. BtOkClick checks the
 * entries again and writes them through MajArticle. The values shown come from the list's data
 * set, whereas the combo's choices are read from the database when the dialog is built.
 */
#include "milkswitch/TfrmDetailArticle.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "milkswitch/CategoryCombo.h"
#include "milkswitch/Failure.h"
#include "milkswitch/TdmBasculeOnilait.h"
#include "milkswitch/TfrmVisuBasculeArticle.h"
#include "milkswitch/kit/MessageDovren.h"
#include "milkswitch/kit/NumberEdit.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

// The largest value that fits the field: three digits, the separator and five decimals make the
// nine characters allowed by setMaxLength.
constexpr double kEquivalenceMax = 999.99999;

TNumberEdit* numberEdit(QWidget* parent, const char* name, int decimals)
{
    auto* e = new TNumberEdit(parent, decimals);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

TfrmDetailArticle::TfrmDetailArticle(TfrmVisuBasculeArticle& list, QWidget* parent)
    : StepDetail(list, parent)
{
    setObjectName(QStringLiteral("frmDetailArticle"));
    setHelpContext(31);
    auto* layout = new QVBoxLayout(this);

    auto* article = new QGroupBox(QStringLiteral("Article"), this);
    auto* articleGrid = new QGridLayout(article);
    edCode = disabledEdit(article, "edCode");
    EdLibelle = disabledEdit(article, "EdLibelle");
    EdUnite = disabledEdit(article, "EdUnite");
    addRow(articleGrid, QStringLiteral("Code"), edCode);
    addRow(articleGrid, QStringLiteral("Libellé"), EdLibelle);
    addRow(articleGrid, QStringLiteral("Unité"), EdUnite);
    layout->addWidget(article);

    auto* old = new QGroupBox(QStringLiteral("Ancienne affectation Onilait"), this);
    auto* oldGrid = new QGridLayout(old);
    EdOldCodeOnilait = disabledEdit(old, "EdOldCodeOnilait");
    edOldMesure = numberEdit(old, "edOldMesure", 5);
    edOldMesure->setEnabled(false);
    addRow(oldGrid, QStringLiteral("Code catégorie"), EdOldCodeOnilait);
    addRow(oldGrid, QStringLiteral("Equivalence mesure"), edOldMesure);
    layout->addWidget(old);

    auto* assignment = new QGroupBox(QStringLiteral("Nouvelle affectation Onilait"), this);
    auto* newGrid = new QGridLayout(assignment);
    ChOnilait = new QCheckBox(QStringLiteral("Onilait"), assignment);
    ChOnilait->setObjectName(QStringLiteral("ChOnilait"));
    newGrid->addWidget(ChOnilait, 0, 1);
    cbNewcode = new CategoryCombo(assignment, "cbNewcode", 0);
    cbNewcode->setMinimumContentsLength(40);
    EdNewUniteOnilait = disabledEdit(assignment, "EdNewUniteOnilait");
    edNewMesure = numberEdit(assignment, "edNewMesure", 5);
    edNewMesure->setMaxLength(9);
    addRow(newGrid, QStringLiteral("Code"), cbNewcode);
    addRow(newGrid, QStringLiteral("Unité"), EdNewUniteOnilait);
    addRow(newGrid, QStringLiteral("Equivalence mesure"), edNewMesure);
    layout->addWidget(assignment);

    addButtons(layout, "BtOK");

    cbNewcode->fill(OuvreCategories(list_.database()), false);
    // Set after the combo is filled, so filling it cannot call back into a form that is still
    // being built.
    cbNewcode->selectionChanged = [this] { selectionChanged(); };
    // The clicked signal comes from the user only, not from setChecked, which is why AfficheLigne
    // calls AppliqueCase itself.
    on(ChOnilait, &QCheckBox::clicked, &TfrmDetailArticle::AppliqueCase);
    // Likewise textEdited reports typing only, so text set by the program raises no limit message.
    on(edNewMesure, &QLineEdit::textEdited, &TfrmDetailArticle::edNewMesureChange);
    setModalResult(forms::mrOk);
}

void TfrmDetailArticle::AfficheLigne()
{
    const db::DataSet& ds = list_.qrGrilleVisu();
    auto v = [&ds](const char* f) { return ds.value(QString::fromLatin1(f)); };
    edCode->setText(v("CODE").toString());
    EdLibelle->setText(v("LIBELLE").toString());
    EdUnite->setText(v("LIBELLEUNITE").toString());
    EdOldCodeOnilait->setText(v("CODEOLD").toString());
    edOldMesure->setValue(v("EQMOLD").toDouble());
    // A null new category converts to 0 and leaves the box unticked; a real key such as 12 ticks
    // it.
    ChOnilait->setChecked(v("LAIID_NEW").toInt() > 0);
    AppliqueCase();
}

// Unticking empties the new category, its unit and the equivalence. Ticking again brings back the
// values of the list's row, not what was typed before the box was cleared.
void TfrmDetailArticle::AppliqueCase()
{
    const bool ticked = ChOnilait->isChecked();
    cbNewcode->setEnabled(ticked);
    edNewMesure->setEnabled(ticked);
    if (!ticked) {
        cbNewcode->setCurrentIndex(-1);
        // An editable combo can keep its text without a selected item, so index and text are
        // cleared separately.
        cbNewcode->setEditText(QString());
        EdNewUniteOnilait->clear();
        edNewMesure->clear();
        // Brings the buttons up to date before leaving: with the box unticked they are enabled
        // even though nothing is selected.
        selectionChanged();
        return;
    }
    const db::DataSet& ds = list_.qrGrilleVisu();
    auto v = [&ds](const char* f) { return ds.value(QString::fromLatin1(f)); };
    cbNewcode->showText(
        CategoryCombo::itemTextOf(v("CODENEW").toString(), v("LIBELLENEW").toString()));
    EdNewUniteOnilait->setText(v("UNITEONILAITNEW").toString());
    edNewMesure->setValue(v("EQMNEW").toDouble());
    selectionChanged();
}

// The unit follows the selected category and is blank while the text matches none. Both buttons
// need either a selection or an unticked box, since leaving the subsidy requires no category.
void TfrmDetailArticle::selectionChanged()
{
    const CategoryChoice* c = cbNewcode->selected();
    if (ChOnilait->isChecked())
        EdNewUniteOnilait->setText(c ? c->unite : QString());
    const bool enabled = c != nullptr || !ChOnilait->isChecked();
    BtOk->setEnabled(enabled);
    BtAppliquer->setEnabled(enabled);
}

void TfrmDetailArticle::edNewMesureChange()
{
    // The limit itself is accepted: 999.99999 passes silently and 1000 brings up the message.
    if (ChOnilait->isChecked() && edNewMesure->Value() > kEquivalenceMax)
        AfficheMessage(
            QStringLiteral("L'équivalence mesure est limitée à 999.99999"), mtInformation, mbOK);
}

bool TfrmDetailArticle::BtOkClick()
{
    // Takes the focus away from the field being edited, so that whatever it does on losing focus
    // happens before its value is read.
    BtOk->setFocus();
    if (!fieldsValid())
        return false;
    const bool ticked = ChOnilait->isChecked();
    // Zero is refused for a ticked article because an equivalence of 0 is what MajArticle stores
    // for one that leaves the subsidy. An unticked article skips this test, its field having been
    // cleared.
    if (ticked && edNewMesure->Value() <= 0) {
        AfficheMessage(QStringLiteral("L'équivalence mesure doit être supérieure à zéro."),
            mtInformation, mbOK);
        edNewMesure->setFocus();
        return false;
    }
    // The choice is checked again here: a click may come right after a refused text.
    cbNewcode->selectExact();
    // Must be read after selectExact, which can change the selection; a pointer taken earlier
    // might describe another choice.
    const CategoryChoice* c = cbNewcode->selected();
    if (ticked && !c) {
        cbNewcode->setFocus();
        return false;
    }
    return save([&](db::Save& s) {
        // The category pointer may be null when the box is unticked, so it is read only in the
        // ticked branch, where the test above has ruled null out. The value goes out as text with
        // five decimals, the precision of the edit.
        MajArticle(s, ArticleId, ticked ? std::optional<int>(c->id) : std::nullopt,
            fixedText(edNewMesure->Value(), 5));
    });
}

QWidget* TfrmDetailArticle::firstField() const
{
    // The edits above the tick box are all disabled, which makes it the first control the user can
    // change.
    return ChOnilait;
}

void OuvreDetailArticle(const QString& caption, int mode, TfrmVisuBasculeArticle& list, int id)
{
    // A new dialog is built for each call and destroyed on return, so the category choices are
    // read afresh every time.
    TfrmDetailArticle dialog(list, QApplication::activeWindow());
    ouvreDetail(dialog, caption, mode, id);
}

} // namespace milkswitch
