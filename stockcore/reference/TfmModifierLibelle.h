#pragma once
#include <QString>

#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "stockcore/reference/LabelTable.h"

class QPushButton;

namespace forms
{
class DBEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The edit dialog of one label of a small reference table (see LabelTable): one edit bound
// to the label of the current row of the table's dataset, which the opener has appended or
// placed on the row to change, "OK" and "Annuler".
//
// A completed OK saves the row in one save, reads the table again and hands the saved row
// back in globale::gSignet; "Annuler" and any other close leave gSignet empty and drop the
// change. A label already used by another row is refused before anything is written.
class TfmModifierLibelle : public forms::Form
{
public:
    // `creation`: the opener's list is adding a row. A row opened from the article dialog's
    // "+" (WorkingState::FAppelDepuisArticle) is new as well, for the tables that allow it.
    TfmModifierLibelle(const LabelTable& table, WorkingState& state, TdmMain& dm, bool creation,
        QWidget* parent = nullptr);
    ~TfmModifierLibelle() override;

    forms::DBEdit* dbedtLibelle;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

    void btnOKClick();
    void btnAnnulerClick();

protected:
    void FormCreate();
    void FormShow() override;
    void abandon() override;

private:
    bool isNew() const;
    QString typedLabel() const;
    void refuse(const QString& code);

    const LabelTable& table_;
    WorkingState& state_;
    TdmMain& dm_;
    db::DataSet& ds_;
    forms::DataSource source_;
    bool creation_;
    QString openingLabel_;
};

} // namespace stock
