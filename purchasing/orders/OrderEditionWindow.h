#pragma once
#include <QDate>
#include <QStringList>

#include <optional>

#include "platform/forms/Form.h"
#include "purchasing/orders/TrbBonCommande.h"

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// What the order editions' windows share (purchase orders, remaining to deliver): the choice
// between every order of a supplier and a period of order dates ("grpfiltre") and one order
// typed as its year and number ("grpno"), their checks, and the buttons "Aperç&u",
// "&Imprimer", "&Fermer" and help. The derived window adds its own options to `options` and
// its own buttons to `buttons`. The calendar buttons of the period open the date picker on
// the working date, up to today.
class OrderEditionWindow : public forms::Form
{
public:
    QListWidget* lstListeeditions;
    QGroupBox* grpno;
    QLineEdit* edtan;
    QLineEdit* edtno;
    QLineEdit* edtNoCommande;
    QPushButton* spdNoCommande;
    QLabel* lbldate;
    QLabel* lbletat;
    QLabel* lblfou;
    QGroupBox* grpfiltre;
    QComboBox* RxDBCmbCodeFou;
    QComboBox* RxDBCmbLibelleFou;
    forms::DateEdit* mskDateDebut;
    forms::DateEdit* mskDateFin;
    QPushButton* spdDateDebut;
    QPushButton* spdDateFin;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    void lstListeeditionsClick();
    // The order picker: the order picked fills the number, its date, state and supplier.
    void spdNoCommandeClick();
    void RxDBCmbCodeFouChange(int index);
    void RxDBCmbLibelleFouChange(int index);
    void spdDateDebutClick();
    void spdDateFinClick();
    void btnFermerClick();
    void btnAideClick();

protected:
    // `editions`: the two items of the list, every order first; `periodCaption`: the text
    // before the period's first date.
    OrderEditionWindow(WorkingState& state, TdmMain& dm, const QString& objectName,
        const QString& caption, const QStringList& editions, const QString& periodCaption,
        QWidget* parent);
    ~OrderEditionWindow() override;

    // Reads the purge date and the suppliers, puts the exercise year in edtan: false when a
    // reading failed (its message shown).
    void prepare();
    bool oneOrder() const;
    // The checks of the printing buttons, in their order: CDE_004 or CDE_001 for one order
    // without its year or number; for every order with both dates, G_005 (end before start),
    // ART_012 (start before the last purge), ART_013 (end after today). The selection (its
    // state left empty), or nothing after the message.
    std::optional<PurchaseOrderSelection> checks();
    // Fills the supplier lists again; every order keeps the supplier chosen, one order forgets it.
    void fillSuppliers();

    // The picker's mode ('B' or 'R') and the state of the orders it offers.
    virtual QChar pickerMode() const = 0;
    virtual QString pickerState() const = 0;
    // Whether the calendar offers days before the exercise (else from its first day).
    virtual bool calendarAnyDay() const = 0;

    QHBoxLayout* options;
    QHBoxLayout* buttons;
    WorkingState& state_;
    TdmMain& dm_;
    QDate datePurge_;

private:
    void pickPeriodDate(forms::DateEdit* field);
};

} // namespace stock
