#include "editions/sheets/TfmVoirVarStocks.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock
{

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
        *edits[i] = new QLineEdit(lines.value(i), this);
        (*edits[i])->setObjectName(QLatin1String(names[i]));
        (*edits[i])->setMaxLength(50);
        form->addRow(QStringLiteral("Ligne %1").arg(i + 1), *edits[i]);
    }
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    setDefaultButton(btnOK);
    layout->addWidget(btnOK);
    // Nothing is saved here: closing asks nothing.
    setCloseQuestion(QString());
    on(btnOK, &QPushButton::clicked, &TfmVoirVarStocks::btnOKClick);
    setModalResult(forms::mrOk);
}

void TfmVoirVarStocks::btnOKClick()
{
    lines_ = QStringList { edtLigne1->text(), edtLigne2->text(), edtLigne3->text(),
        edtligne4->text() };
    closeCompleted(forms::mrOk, btnOK);
}

} // namespace stock
