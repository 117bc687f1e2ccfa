#pragma once
#include <QString>

#include <array>
#include <optional>

#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;

namespace forms
{
class DBEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The dialog in which a supplier is created or modified, on the current row of the main
// data module's suppliers dataset ibdsFou. The opener sets the mode in
// WorkingState::FModeFournisseur before creating it: "A" creation (on a row it has
// appended; the turnover page is hidden), "M" modification.
//
// A completed OK saves the supplier in one save, reads ibdsFou again, stands on the saved
// row and hands its key back in globale::gSignetFournisseur ({FOU_ID}); "Annuler" and any
// other close leave gSignetFournisseur empty and the suppliers as they were.
//
// The openers of other dialogs use the two helpers below.
class TfmModifierFournisseur : public forms::Form
{
public:
    TfmModifierFournisseur(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmModifierFournisseur() override;

    // Creation from a "+" button (article, stock entry, order, contract line) or the supplier
    // list: sets FModeFournisseur to "A", appends a row to ibdsFou and shows the dialog.
    // Returns the FOU_ID that the saved supplier received, nothing when it was not saved;
    // the caller selects that supplier by this key, or leaves its own choice as it was.
    // ibdsFou is left open, on the new supplier when there is one.
    static std::optional<qint64> creation(WorkingState& state, TdmMain& dm, QWidget* owner);
    // Modification of the current supplier of ibdsFou (supplier list): sets
    // FModeFournisseur to "M" and shows the dialog; ibdsFou stands on the supplier again
    // afterwards. Returns the dialog's result (forms::mrOk when saved).
    static int modification(WorkingState& state, TdmMain& dm, QWidget* owner);

    QTabWidget* pcFournisseur;
    QWidget* tshtCoordonnees;
    QWidget* tshtJours;
    QWidget* tshtCA;
    forms::DBEdit* dbedtLibelle;
    forms::DBEdit* dbedtAdresse;
    forms::DBEdit* dbedtAdresse2;
    forms::DBEdit* dbedtCodePostal;
    forms::DBEdit* dbedtVille;
    forms::DBEdit* dbedtTelephone;
    forms::DBEdit* dbedtTelCom;
    forms::DBEdit* dbedtFax;
    forms::DBEdit* dbedtMail;
    forms::DBEdit* dbedtContact;
    forms::DBEdit* dbedtNoClient;
    forms::DBEdit* dbedtCAHT;
    forms::DBEdit* dbedtCATTC;
    // Monday to Sunday.
    std::array<QCheckBox*, 7> chkJours;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();

protected:
    void FormCreate();
    void abandon() override;

private:
    bool creationMode() const;
    void refuse(const QString& code);

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsFou_;
    QString openingName_;
};

} // namespace stock
