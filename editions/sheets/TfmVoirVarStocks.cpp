/*
 * Edits four short texts that belong to the caller. The constructor copies them from the caller's
 * list into the fields, and btnOKClick writes the fields back once they pass the check. The list
 * is held by reference, so it must outlive the form.
 */
#include "editions/sheets/TfmVoirVarStocks.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"

namespace stock
{
namespace
{

constexpr int kLength = 50;

} // namespace

TfmVoirVarStocks::TfmVoirVarStocks(QStringList& lines, QWidget* parent)
    : forms::Form(parent)
    , lines_(lines)
{
    setObjectName(QStringLiteral("fmVoirVarStocks"));
    setWindowTitle(QStringLiteral("Saisie des 4 lignes pour le tableau de variation du stock"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit** edits[] = { &edtLigne1, &edtLigne2, &edtLigne3, &edtligne4 };
    const char* const names[] = { "edtLigne1", "edtLigne2", "edtLigne3", "edtligne4" };
    for (int i = 0; i < 4; ++i) {
        // value(i) gives an empty string past the end of the list, so a list with two entries
        // opens with the last two fields blank.
        QLineEdit* edit = new QLineEdit(lines.value(i), this);
        *edits[i] = edit;
        edit->setObjectName(QLatin1String(names[i]));
        edit->setMaxLength(kLength);
        // Each line shows its whole length.
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kLength + 16);
        form->addRow(QStringLiteral("Ligne %1 :").arg(i + 1), edit);
    }
    layout->addLayout(forms::okCancelHelpRow(this, { .ok = { &btnOK } }));
    // Nothing is saved here: closing asks nothing.
    setCloseQuestion(QString());
    on(btnOK, &QPushButton::clicked, &TfmVoirVarStocks::btnOKClick);
    setModalResult(forms::mrOk);
}

void TfmVoirVarStocks::btnOKClick()
{
    // A character the print cannot show is refused, its line keeping the focus.
    if (!fieldsValid())
        return;
    // The list is replaced as a whole and ends with four entries, blank ones included, so each
    // text keeps its position.
    lines_ = QStringList { edtLigne1->text(), edtLigne2->text(), edtLigne3->text(),
        edtligne4->text() };
    closeCompleted(forms::mrOk, btnOK);
}

} // namespace stock
