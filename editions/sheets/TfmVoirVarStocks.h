#pragma once
#include <QStringList>

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace stock
{

// "Saisie des 4 lignes pour le tableau de variation du stock": the four free lines of the
// stock variation table (at most 50 characters each). OK hands them to `lines` and closes,
// unless a line holds a character the print cannot show (refused with its message); closing
// by the window frame keeps the previous lines.
class TfmVoirVarStocks : public forms::Form
{
public:
    TfmVoirVarStocks(QStringList& lines, QWidget* parent = nullptr);

    QLineEdit* edtLigne1;
    QLineEdit* edtLigne2;
    QLineEdit* edtLigne3;
    QLineEdit* edtligne4;
    QPushButton* btnOK;

private:
    void btnOKClick();

    QStringList& lines_;
};

} // namespace stock
