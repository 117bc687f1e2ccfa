/*
 * Builds a window that chooses what to print: either one order by number or the orders of a period
 * and supplier. The row of the edition list decides which of two groups is visible, and the same
 * test steers the checks. prepare() loads the purge date and the suppliers and puts the window in
 * its first state. checks() then turns the visible fields into a selection, or shows a message and
 * returns nothing. The order picker and the calendars only fill fields, so what they supply passes
 * through the same checks as typed text.
 */
#include "purchasing/orders/OrderEditionWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/orders/OrderAmounts.h"
#include "purchasing/orders/TfmListeCommandes.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

OrderEditionWindow::OrderEditionWindow(WorkingState& state, TdmMain& dm, const QString& objectName,
    const QString& caption, const QStringList& editions, const QString& periodCaption,
    QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setCloseQuestion({});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Liste des éditions"), this));
    lstListeeditions = new QListWidget(this);
    lstListeeditions->setObjectName(QStringLiteral("lstListeeditions"));
    lstListeeditions->addItems(editions);
    lstListeeditions->setMaximumHeight(50);
    layout->addWidget(lstListeeditions);

    grpno = new QGroupBox(this);
    grpno->setObjectName(QStringLiteral("grpno"));
    auto* no = new QGridLayout(grpno);
    edtan = new QLineEdit(grpno);
    edtan->setObjectName(QStringLiteral("edtan"));
    // Four digits here and five in edtno match the nine of edtNoCommande. The five-digit limit
    // also keeps a typed sequence at 99999 or less, below the step between two years.
    edtan->setMaxLength(4);
    edtno = new QLineEdit(grpno);
    edtno->setObjectName(QStringLiteral("edtno"));
    edtno->setMaxLength(5);
    edtNoCommande = new QLineEdit(grpno);
    edtNoCommande->setObjectName(QStringLiteral("edtNoCommande"));
    edtNoCommande->setMaxLength(9);
    // Never shown by this code: it carries the full number put together from the two visible
    // fields or taken from the picker.
    edtNoCommande->hide();
    for (QLineEdit* e : { edtan, edtno, edtNoCommande })
        forms::installKeyRule(e, forms::digitKeys());
    no->addWidget(new QLabel(QStringLiteral("Année commande "), grpno), 0, 0);
    no->addWidget(edtan, 0, 1);
    no->addWidget(new QLabel(QStringLiteral("N°de commande "), grpno), 0, 2);
    no->addWidget(edtno, 0, 3);
    spdNoCommande = forms::namedButton(grpno, "spdNoCommande", QStringLiteral("..."));
    no->addWidget(spdNoCommande, 0, 4);
    lbldate = namedLabel(grpno, "lbldate");
    lbletat = namedLabel(grpno, "lbletat");
    lblfou = namedLabel(grpno, "lblfou");
    no->addWidget(lbldate, 1, 0, 1, 2);
    no->addWidget(lbletat, 1, 2);
    no->addWidget(lblfou, 1, 3, 1, 2);
    layout->addWidget(grpno);

    grpfiltre = new QGroupBox(this);
    grpfiltre->setObjectName(QStringLiteral("grpfiltre"));
    auto* filtre = new QGridLayout(grpfiltre);
    RxDBCmbCodeFou = new QComboBox(grpfiltre);
    RxDBCmbCodeFou->setObjectName(QStringLiteral("RxDBCmbCodeFou"));
    RxDBCmbLibelleFou = new QComboBox(grpfiltre);
    RxDBCmbLibelleFou->setObjectName(QStringLiteral("RxDBCmbLibelleFou"));
    RxDBCmbLibelleFou->setMinimumWidth(220);
    filtre->addWidget(new QLabel(QStringLiteral("Fournisseur"), grpfiltre), 0, 0);
    filtre->addWidget(RxDBCmbCodeFou, 0, 1, 1, 2);
    filtre->addWidget(RxDBCmbLibelleFou, 0, 3, 1, 3);
    const PeriodFields period = addPeriodFields(grpfiltre, filtre, 1, periodCaption);
    mskDateDebut = period.start;
    mskDateFin = period.end;
    spdDateDebut = period.startCalendar;
    spdDateFin = period.endCalendar;
    layout->addWidget(grpfiltre);

    options = new QHBoxLayout;
    layout->addLayout(options);
    buttons = new QHBoxLayout;
    btnApercu = forms::namedButton(this, "btnApercu", QStringLiteral("Aperç&u"));
    btnImprimer = forms::namedButton(this, "btnImprimer", QStringLiteral("&Imprimer"));
    btnFermer = forms::namedButton(this, "btnFermer", QStringLiteral("&Fermer"));
    btnAide = forms::namedButton(this, "btnAide", QStringLiteral("Aide"));
    buttons->addWidget(btnApercu);
    buttons->addWidget(btnImprimer);
    layout->addLayout(buttons);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(btnFermer);
    closing->addWidget(btnAide);
    layout->addLayout(closing);

    // Follows the current row rather than the mouse, so moving with the keyboard or selecting a
    // row from code switches the groups too.
    on(lstListeeditions, &QListWidget::currentRowChanged, [this](int) { lstListeeditionsClick(); });
    // activated is sent for a user's choice only. The index that one list sets in the other
    // therefore does not call back, and the two handlers cannot chase each other.
    on(RxDBCmbCodeFou, &QComboBox::activated, &OrderEditionWindow::RxDBCmbCodeFouChange);
    on(RxDBCmbLibelleFou, &QComboBox::activated, &OrderEditionWindow::RxDBCmbLibelleFouChange);
    on(spdNoCommande, &QPushButton::clicked, &OrderEditionWindow::spdNoCommandeClick);
    on(spdDateDebut, &QPushButton::clicked, &OrderEditionWindow::spdDateDebutClick);
    on(spdDateFin, &QPushButton::clicked, &OrderEditionWindow::spdDateFinClick);
    on(btnFermer, &QPushButton::clicked, &OrderEditionWindow::btnFermerClick);
    on(btnAide, &QPushButton::clicked, &OrderEditionWindow::btnAideClick);
    // Enter and Escape both lead to Fermer, so neither key starts a print.
    setDefaultButton(btnFermer);
    setCancelButton(btnFermer);
}

OrderEditionWindow::~OrderEditionWindow() = default;

void OrderEditionWindow::prepare()
{
    setModalResult(forms::mrOk);
    // datePurge_ is assigned only when a row is read. If it stays invalid, checks() skips the
    // comparison with the purge date.
    db::readFirstRow(dm_.STOCKDatabase,
        QStringLiteral("select act_datepurge from activite where act_id = :act"),
        { { QStringLiteral("act"), db::Value(state_.FActivite) } },
        [&](const db::Query& act) { datePurge_ = act.field(0).toDate(); });
    fillSuppliers();
    edtan->setText(state_.FAnneeExercice);
    lstListeeditions->setCurrentRow(0);
    // Called directly as well, because selecting row 0 sends no signal when it is already current,
    // and the groups must still match it.
    lstListeeditionsClick();
}

void OrderEditionWindow::fillSuppliers()
{
    const int chosen = RxDBCmbCodeFou->currentIndex();
    // The supplier is remembered by its number, since refilling the list can move it to another
    // index.
    const QString number = chosen >= 0 ? RxDBCmbCodeFou->currentText() : QString();
    // One list is sorted by number and the other by label, so the same supplier usually has
    // different indexes in them. They have to be matched through followPick, never by copying an
    // index.
    fillPickLists(dm_.STOCKDatabase, RxDBCmbCodeFou,
        QStringLiteral("select fou_id, fou_id as fou_code from fournisseur order by 1"),
        RxDBCmbLibelleFou,
        QStringLiteral(
            "select fou_id, fou_libelle from fournisseur order by fou_libelle collate PXW_INTL"));
    // No supplier is restored while one order is being chosen. findText also gives -1 for a
    // supplier that has since gone, and both lists then end up empty of choice.
    const int again = oneOrder() ? -1 : RxDBCmbCodeFou->findText(number);
    RxDBCmbCodeFou->setCurrentIndex(again);
    if (again >= 0)
        RxDBCmbCodeFouChange(again);
    else
        RxDBCmbLibelleFou->setCurrentIndex(-1);
}

bool OrderEditionWindow::oneOrder() const
{
    // Depends on the order of the editions given to the constructor: the second entry must be the
    // one for a single order. With no current row the answer is false and the filter group
    // applies.
    return lstListeeditions->currentRow() == 1;
}

void OrderEditionWindow::lstListeeditionsClick()
{
    grpno->setVisible(oneOrder());
    grpfiltre->setVisible(!oneOrder());
}

void OrderEditionWindow::RxDBCmbCodeFouChange(int)
{
    followPick(RxDBCmbCodeFou, RxDBCmbLibelleFou);
}

void OrderEditionWindow::RxDBCmbLibelleFouChange(int)
{
    followPick(RxDBCmbLibelleFou, RxDBCmbCodeFou);
}

std::optional<PurchaseOrderSelection> OrderEditionWindow::checks()
{
    // Field validity comes first, so the dates and numbers below are not read from a badly filled
    // field.
    if (!fieldsValid())
        return std::nullopt;
    PurchaseOrderSelection selection;
    if (oneOrder()) {
        if (const std::optional<QString> code = orderNumberRefusal(edtan->text(), edtno->text())) {
            forms::showMessage(TexteMessage(*code));
            return std::nullopt;
        }
        // A number of one order returns at once, so the period and supplier hidden in the other
        // group have no effect on it.
        selection.cdeId = orderNumber(edtan->text().toInt(), edtno->text().toInt());
        edtNoCommande->setText(QString::number(selection.cdeId));
        return selection;
    }
    const std::optional<QDate> debut = mskDateDebut->date(core::TwoDigitYear::Year2000);
    const std::optional<QDate> fin = mskDateFin->date(core::TwoDigitYear::Year2000);
    // The period is used only when both dates are present; otherwise the selection keeps its
    // default dates and no limit is tested.
    if (debut && fin) {
        const QDate today = core::parseDate(state_.FDateJour).value_or(QDate());
        QString code;
        // Only the first failing test is reported. With today 15/03/2026 and a purge on
        // 01/01/2026, 10/03 to 01/03 gives G_005, a start on 31/12/2025 gives ART_012, and an end
        // on 16/03/2026 gives ART_013. The period 01/01 to 15/03/2026 passes, as both limits are
        // themselves allowed.
        if (*fin < *debut)
            code = QStringLiteral("G_005");
        else if (datePurge_.isValid() && *debut < datePurge_)
            code = QStringLiteral("ART_012");
        else if (today.isValid() && *fin > today)
            code = QStringLiteral("ART_013");
        if (!code.isEmpty()) {
            forms::showMessage(TexteMessage(code));
            return std::nullopt;
        }
        selection.debut = *debut;
        selection.fin = *fin;
    }
    // The item data holds fou_id. Without a choice, fouId keeps its default.
    if (RxDBCmbCodeFou->currentIndex() >= 0)
        selection.fouId = RxDBCmbCodeFou->currentData().toLongLong();
    return selection;
}

void OrderEditionWindow::spdNoCommandeClick()
{
    TfmListeCommandes picker(state_, dm_, pickerMode(), pickerState(), this);
    // A picker that was not accepted, or that returns the number 0, leaves the fields and labels
    // as they were.
    if (forms::showIfReady(picker) != forms::mrOk || picker.pickedOrder().cdeId == 0)
        return;
    const TfmListeCommandes::Picked& picked = picker.pickedOrder();
    edtNoCommande->setText(QString::number(picked.cdeId));
    // The number is split back into the two typed fields, because checks() rebuilds it from them:
    // 202600042 gives 2026 and 42, without leading zeros.
    edtan->setText(QString::number(orderYear(picked.cdeId)));
    edtno->setText(QString::number(orderSequence(picked.cdeId)));
    lbldate->setText(picked.date);
    lbletat->setText(picked.etat);
    lblfou->setText(picked.fournisseur);
}

void OrderEditionWindow::spdDateDebutClick()
{
    pickPeriodDate(mskDateDebut);
}

void OrderEditionWindow::spdDateFinClick()
{
    pickPeriodDate(mskDateFin);
}

void OrderEditionWindow::pickPeriodDate(forms::DateEdit* field)
{
    const QDate today = core::parseDate(state_.FDateJour).value_or(QDate());
    // The first bound is a null date, so the purge limit is applied by checks() and not by the
    // calendar.
    PickBounds bounds(std::pair { QDate(), today });
    bounds.any = calendarAnyDay();
    // The field is rewritten only when a day comes back, so giving up the calendar keeps the date
    // already typed.
    if (const std::optional<QDate> picked = pickDateOn(state_, field, state_.dateTravail(), bounds))
        field->setDate(*picked);
}

void OrderEditionWindow::btnFermerClick()
{
    // Closing gives mrOk, the value prepare() had already set, so the result does not tell whether
    // anything was printed.
    closeCompleted(forms::mrOk, btnFermer);
}

void OrderEditionWindow::btnAideClick()
{
    showHelp();
}

} // namespace stock
