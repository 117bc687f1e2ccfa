/*
 * Edits one order through two copies: read_ keeps it as loaded and edited_ takes the changes, and
 * OK hands both to a single save. FormCreate loads read_, copies it to edited_ and fills the
 * widgets. The table mirrors edited_.lines row for row, so showLines has to run after a change to
 * the lines, and currentLine turns the selected row back into an index. openLine gives the line
 * dialog a copy and stores it back when accepted. Lines in state "A" can be modified or deleted,
 * others can just be viewed, and View mode saves nothing.
 */
#include "purchasing/orders/TfmModifierCommande.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmModifierFournisseur.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Any state other than "V" and "S", an empty one included, reads as waiting, so a new state code
// would show as "en Attente" until it is added here.
QString etatEnMots(const QString& etat)
{
    if (etat == QLatin1String("V"))
        return QStringLiteral("Validée");
    if (etat == QLatin1String("S"))
        return QStringLiteral("Soldée");
    return QStringLiteral("en Attente");
}

// An empty field gives a null value, which FormCreate shows as an empty field again, whereas a
// typed "0" gives the number 0. The field holds nine characters at most, so the conversion cannot
// overflow.
db::Value account(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? db::Value() : db::Value(text.toLongLong());
}

} // namespace

// Builds and connects the widgets before calling FormCreate, which writes to the labels, lists and
// table created here. The cdeId passed in counts for Modification and View.
TfmModifierCommande::TfmModifierCommande(
    WorkingState& state, TdmMain& dm, OrderMode mode, qint64 cdeId, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , mode_(mode)
{
    setObjectName(QStringLiteral("fmModifierCommande"));
    read_.cdeId = cdeId;
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    lblNumero = namedLabel(this, "lblNumero");
    lblDate = namedLabel(this, "lblDate");
    lblEtat = namedLabel(this, "lblEtat");
    int row = 0;
    addRows(head, row,
        { { "N° de commande :", lblNumero }, { "Date :", lblDate }, { "Etat :", lblEtat } });
    layout->addLayout(head);

    grpCdeInfos = new QGroupBox(QStringLiteral("Fournisseur"), this);
    grpCdeInfos->setObjectName(QStringLiteral("grpCdeInfos"));
    auto* infos = new QGridLayout(grpCdeInfos);
    rxdblkcmbCodeFou = new QComboBox(grpCdeInfos);
    rxdblkcmbCodeFou->setObjectName(QStringLiteral("rxdblkcmbCodeFou"));
    rxdblkcmbLibelleFou = new QComboBox(grpCdeInfos);
    rxdblkcmbLibelleFou->setObjectName(QStringLiteral("rxdblkcmbLibelleFou"));
    rxdblkcmbLibelleFou->setMinimumWidth(240);
    btnNouveauFou = forms::namedButton(grpCdeInfos, "btnNouveauFou", QStringLiteral("+"));
    btnNouveauFou->setToolTip(QStringLiteral("Créer un fournisseur"));
    dbedtCompte1 = new QLineEdit(grpCdeInfos);
    dbedtCompte1->setObjectName(QStringLiteral("dbedtCompte1"));
    dbedtCompte2 = new QLineEdit(grpCdeInfos);
    dbedtCompte2->setObjectName(QStringLiteral("dbedtCompte2"));
    for (QLineEdit* e : { dbedtCompte1, dbedtCompte2 }) {
        e->setMaxLength(9);
        forms::installKeyRule(e, forms::digitKeys());
    }
    infos->addWidget(rxdblkcmbCodeFou, 0, 0);
    infos->addWidget(rxdblkcmbLibelleFou, 0, 1);
    infos->addWidget(btnNouveauFou, 0, 2);
    infos->addWidget(new QLabel(QStringLiteral("Comptes d'imputation n° 1"), grpCdeInfos), 1, 0);
    infos->addWidget(dbedtCompte1, 1, 1);
    infos->addWidget(new QLabel(QStringLiteral("Comptes d'imputation n° 2"), grpCdeInfos), 2, 0);
    infos->addWidget(dbedtCompte2, 2, 1);
    layout->addWidget(grpCdeInfos);

    layout->addWidget(new QLabel(QStringLiteral("Lignes de commande"), this));
    tsDBgrdLignesCde = new QTableWidget(0, 8, this);
    tsDBgrdLignesCde->setObjectName(QStringLiteral("tsDBgrdLignesCde"));
    tsDBgrdLignesCde->setHorizontalHeaderLabels(
        { QStringLiteral("ETAT"), QStringLiteral("LIBELLE ARTICLE"), QStringLiteral("QUANTITE"),
            QStringLiteral("UNITE"), QStringLiteral("P.U."), QStringLiteral("LIVRAISON"),
            QStringLiteral("OBSERVATION"), QStringLiteral("Code ARTICLE du FOU") });
    // Cells cannot be typed in, because text changed in the table would not reach edited_.lines,
    // which is what gets saved.
    tsDBgrdLignesCde->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tsDBgrdLignesCde->setSelectionBehavior(QAbstractItemView::SelectRows);
    tsDBgrdLignesCde->setSelectionMode(QAbstractItemView::SingleSelection);
    tsDBgrdLignesCde->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tsDBgrdLignesCde->setMinimumSize(760, 180);
    layout->addWidget(tsDBgrdLignesCde);
    mnuLignes = forms::gridPopupMenu(this, tsDBgrdLignesCde, "mnuLignes");
    Ajouter = forms::namedAction(mnuLignes, "Ajouter", QStringLiteral("&Ajouter"));
    Modifier = forms::namedAction(mnuLignes, "Modifier", QStringLiteral("&Modifier"));
    Visualiser = forms::namedAction(mnuLignes, "Visualiser", QStringLiteral("&Visualiser"));
    Supprimer = forms::namedAction(mnuLignes, "Supprimer", QStringLiteral("&Supprimer"));

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmModifierCommande::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierCommande::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierCommande::btnAideClick);
    on(btnNouveauFou, &QPushButton::clicked, &TfmModifierCommande::btnNouveauFouClick);
    // activated fires when the user picks an item, not when code sets the current index, so
    // selectSupplier can move both lists without setting off these handlers again.
    on(rxdblkcmbCodeFou, &QComboBox::activated, &TfmModifierCommande::rxdblkcmbCodeFouChange);
    on(rxdblkcmbLibelleFou, &QComboBox::activated, &TfmModifierCommande::rxdblkcmbLibelleFouChange);
    on(Ajouter, &QAction::triggered, &TfmModifierCommande::AjouterClick);
    on(Modifier, &QAction::triggered, &TfmModifierCommande::ModifierClick);
    on(Visualiser, &QAction::triggered, &TfmModifierCommande::VisualiserClick);
    on(Supprimer, &QAction::triggered, &TfmModifierCommande::SupprimerClick);
    // Lines of one order can be in different states, so the actions on offer depend on the row
    // selected.
    on(tsDBgrdLignesCde, &QTableWidget::itemSelectionChanged, [this] { updateLineActions(); });

    FormCreate();
}

TfmModifierCommande::~TfmModifierCommande() = default;

// Loads read_ according to the mode, then copies it and fills the widgets. The result starts as
// mrOk and becomes mrAbort when the order could not be read.
void TfmModifierCommande::FormCreate()
{
    setModalResult(forms::mrOk);
    // The day comes from FDateJour; when that text does not parse as a date, dateTravail() is
    // used.
    lastDate_ = core::parseDate(state_.FDateJour).value_or(state_.dateTravail());
    if (mode_ == OrderMode::Creation) {
        setWindowTitle(QStringLiteral("Création d'une commande"));
        setHelpContext(41);
        // The blank Order replaces the number stored by the constructor, so a cdeId passed along
        // with Creation is ignored.
        read_ = Order();
        read_.date = lastDate_;
        // The establishment's account is proposed as the first imputation account. It goes through
        // read_ into edited_ and the field, where the user can overwrite it.
        db::readFirstRow(dm_.STOCKDatabase, QStringLiteral("select eta_compte from etablissement"),
            {}, [&](const db::Query& eta) { read_.compte1 = eta.field(0); });
    } else {
        setWindowTitle(mode_ == OrderMode::Modification
                ? QStringLiteral("Modification d'une commande")
                : QStringLiteral("Visualisation d'une commande"));
        setHelpContext(mode_ == OrderMode::Modification ? 43 : 45);
        read_ = db::inShortRead(dm_.STOCKDatabase,
            [&](db::Transaction& read) { return readOrder(read, dm_.STOCKDatabase, read_.cdeId); });
        // With no order number there is nothing to show, so the method stops before filling the
        // lists and the table.
        if (read_.cdeId == 0) {
            setModalResult(forms::mrAbort);
            return;
        }
    }
    // From here on read_ stays as loaded, which lets saveOrder receive the order both before and
    // after the edits.
    edited_ = read_;
    lblNumero->setText(read_.cdeId == 0 ? QString() : QString::number(read_.cdeId));
    lblNumero->setVisible(mode_ != OrderMode::Creation);
    lblDate->setText(core::formatDate(read_.date));
    lblEtat->setText(etatEnMots(read_.etat));
    dbedtCompte1->setText(read_.compte1.isNull() ? QString() : read_.compte1.toString());
    dbedtCompte2->setText(read_.compte2.isNull() ? QString() : read_.compte2.toString());
    readSuppliers();
    selectSupplier(read_.fouId);
    // Just the supplier group is disabled in View mode. The table stays usable so that a line can
    // be selected and opened.
    grpCdeInfos->setEnabled(mode_ != OrderMode::View);
    // Selects the last line. An order without lines gives -1, which selects nothing.
    showLines(int(edited_.lines.size()) - 1);
}

void TfmModifierCommande::FormShow()
{
    if (mode_ != OrderMode::View)
        rxdblkcmbLibelleFou->setFocus();
}

bool TfmModifierCommande::closeQuestionNeeded() const
{
    return mode_ != OrderMode::View;
}

// One list is sorted by number and the other by label, so the same index means different suppliers
// in the two. The fou_id held by the items is what links them.
void TfmModifierCommande::readSuppliers()
{
    fillPickLists(dm_.STOCKDatabase, rxdblkcmbCodeFou,
        QStringLiteral("select fou_id, fou_id as fou_code from fournisseur order by 1"),
        rxdblkcmbLibelleFou,
        QStringLiteral(
            "select fou_id, fou_libelle from fournisseur order by fou_libelle collate PXW_INTL"));
}

// Moves both lists to one supplier and copies the choice into edited_. If the code list ends up
// with no selection, fouId becomes 0, the value that AjouterClick and btnOKClick refuse.
void TfmModifierCommande::selectSupplier(qint64 fouId)
{
    showInPickLists(rxdblkcmbCodeFou, rxdblkcmbLibelleFou, fouId);
    edited_.fouId = rxdblkcmbCodeFou->currentIndex() < 0 ? 0 : fouId;
    edited_.fouLibelle = rxdblkcmbLibelleFou->currentText();
}

void TfmModifierCommande::rxdblkcmbCodeFouChange(int index)
{
    if (index >= 0)
        selectSupplier(rxdblkcmbCodeFou->itemData(index).toLongLong());
}

void TfmModifierCommande::rxdblkcmbLibelleFouChange(int index)
{
    if (index >= 0)
        selectSupplier(rxdblkcmbLibelleFou->itemData(index).toLongLong());
}

// The lists are filled again even when no supplier was created, so a supplier has to be selected
// afterwards: the new one, or the one edited_ still holds.
void TfmModifierCommande::btnNouveauFouClick()
{
    const std::optional<qint64> created = TfmModifierFournisseur::creation(state_, dm_, this);
    endFamilies({ &dm_.ibtFou }, { &dm_.ibdsFou });
    globale::gSignetFournisseur.clear();
    readSuppliers();
    selectSupplier(created ? *created : edited_.fouId);
    dbedtCompte1->setFocus();
}

// Sorts by delivery date, then by article label. "Vis" on 3 May, "Ecrou" on 3 May and "Vis" on 2
// May become "Vis" 2 May, "Ecrou" 3 May, "Vis" 3 May. Lines equal on both keep their order.
void TfmModifierCommande::sortLines()
{
    std::stable_sort(
        edited_.lines.begin(), edited_.lines.end(), [](const OrderLine& a, const OrderLine& b) {
            return a.date != b.date ? a.date < b.date : a.artLibelle < b.artLibelle;
        });
}

// Rewrites the whole table from edited_.lines and selects row `current` if it exists; -1 asks for
// no selection. It does not sort, so loaded lines keep the order they were read in until a line is
// accepted in openLine.
void TfmModifierCommande::showLines(int current)
{
    tsDBgrdLignesCde->setRowCount(int(edited_.lines.size()));
    const int d = core::valueDecimals(state_.FNbDecimales);
    for (int r = 0; r < int(edited_.lines.size()); ++r) {
        const OrderLine& l = edited_.lines[size_t(r)];
        const QStringList cells { l.etat, l.artLibelle, core::formatQuantity(l.quantite),
            l.uniLibelle, core::formatNumber(l.prix, d), core::formatDate(l.date), l.observation,
            l.reffou };
        for (int c = 0; c < cells.size(); ++c)
            tsDBgrdLignesCde->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (current >= 0 && current < tsDBgrdLignesCde->rowCount())
        tsDBgrdLignesCde->selectRow(current);
    // Called even if the selected row has not moved, since the line in that row may now be another
    // one and no selection signal need follow.
    updateLineActions();
}

// Returns -1 when no row is current. The check against the lines matters because SupprimerClick
// shortens them before showLines shortens the table.
int TfmModifierCommande::currentLine() const
{
    const int r = tsDBgrdLignesCde->currentRow();
    return r >= 0 && r < int(edited_.lines.size()) ? r : -1;
}

// Adding depends on the state of the order, modifying and deleting on the state of the line.
// Visualiser appears exactly when a line is selected but cannot be modified: a settled "S" line in
// Modification mode shows it, an "A" line hides it.
void TfmModifierCommande::updateLineActions()
{
    const int r = currentLine();
    const bool pending = r >= 0 && edited_.lines[size_t(r)].etat == QLatin1String("A");
    const bool editable = mode_ != OrderMode::View;
    Ajouter->setEnabled(editable && edited_.etat == QLatin1String("A"));
    Modifier->setEnabled(editable && pending);
    Supprimer->setEnabled(editable && pending);
    Visualiser->setVisible(r >= 0 && !(editable && pending));
}

// Opens the line dialog on a copy, so a cancelled dialog leaves edited_ untouched. An index of -1
// means a new line.
void TfmModifierCommande::openLine(OrderMode mode, int index)
{
    OrderLine line = index >= 0 ? edited_.lines[size_t(index)] : OrderLine();
    std::vector<OrderLine> others;
    for (int i = 0; i < int(edited_.lines.size()); ++i)
        if (i != index)
            others.push_back(edited_.lines[size_t(i)]);
    TfmModifierLigneCde dialog(state_, dm_, mode, line, edited_.fouId, others, lastDate_, this);
    dialog.setWindowTitle(mode == OrderMode::Creation
            ? QStringLiteral("Création d'une nouvelle ligne de commande")
            : mode == OrderMode::Modification
            ? QStringLiteral("Modification d'une ligne de commande")
            : QStringLiteral("Visualisation d'une ligne de commande"));
    if (forms::showIfReady(dialog) != forms::mrOk || mode == OrderMode::View)
        return;
    if (index >= 0)
        edited_.lines[size_t(index)] = line;
    else
        edited_.lines.push_back(line);
    // The next new line is offered the date just accepted.
    lastDate_ = line.date;
    sortLines();
    // Sorting may have moved the line, so its index is looked up again. Article and date identify
    // it, as the dialog has just refused any pair already used by another line.
    const auto at = std::find_if(edited_.lines.begin(), edited_.lines.end(),
        [&](const OrderLine& l) { return l.artId == line.artId && l.date == line.date; });
    showLines(int(at - edited_.lines.begin()));
}

void TfmModifierCommande::AjouterClick()
{
    if (mode_ == OrderMode::View || edited_.etat != QLatin1String("A"))
        return;
    // The line dialog needs the supplier to look up the article reference used with that supplier,
    // so one must be chosen first.
    if (edited_.fouId == 0) {
        forms::showMessage(TexteMessage(QStringLiteral("FOU_001")));
        return;
    }
    openLine(OrderMode::Creation, -1);
}

// Repeats the tests of updateLineActions, because this public method can also be called without
// going through the menu.
void TfmModifierCommande::ModifierClick()
{
    const int r = currentLine();
    if (r < 0 || mode_ == OrderMode::View || edited_.lines[size_t(r)].etat != QLatin1String("A"))
        return;
    openLine(OrderMode::Modification, r);
}

// Accepts a line in any state, as View mode makes openLine discard the outcome.
void TfmModifierCommande::VisualiserClick()
{
    const int r = currentLine();
    if (r >= 0)
        openLine(OrderMode::View, r);
}

// Removes the line from memory; the database is not touched before OK.
void TfmModifierCommande::SupprimerClick()
{
    const int r = currentLine();
    if (r < 0 || mode_ == OrderMode::View || edited_.lines[size_t(r)].etat != QLatin1String("A"))
        return;
    edited_.lines.erase(edited_.lines.begin() + r);
    // Selects the line that took the deleted one's place, or the new last one. Deleting row 2 of
    // three gives min(2, 1) = 1; deleting the only line gives min(0, -1) = -1, so nothing is
    // selected.
    showLines(std::min(r, int(edited_.lines.size()) - 1));
}

// Checks the fields and the supplier, saves, and closes once the save has succeeded.
void TfmModifierCommande::btnOKClick()
{
    if (mode_ == OrderMode::View) {
        closeCompleted(forms::mrOk, btnOK);
        return;
    }
    if (!fieldsValid())
        return;
    if (edited_.fouId == 0) {
        forms::showMessage(TexteMessage(QStringLiteral("FOU_001")));
        return;
    }
    // The accounts are not tracked while typing, so they are copied from the fields just before
    // the save.
    edited_.compte1 = account(dbedtCompte1);
    edited_.compte2 = account(dbedtCompte2);
    qint64 cdeId = 0;
    // Any outcome other than Saved leaves the dialog open with edited_ intact, so the user can
    // correct and try again.
    if (runStockSave({ &dm_.STOCKDatabase },
            [&](db::Save& save) { cdeId = saveOrder(save, dm_.STOCKDatabase, read_, edited_); })
        != forms::SaveOutcome::Saved)
        return;
    // The number and the bookmark are set after the save, so neither refers to an order that was
    // not stored.
    edited_.cdeId = cdeId;
    globale::gSignet = db::Bookmark { db::Value(cdeId) };
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierCommande::btnAnnulerClick()
{
    // Cleared before the question, so the bookmark is empty even if the user decides to stay; a
    // later successful OK sets it again.
    globale::gSignet.clear();
    if (mode_ != OrderMode::View
        && !forms::confirm(QStringLiteral("Vous allez abandonner la mise à jour des informations "
                                          "relatives à la commande (hormis les lignes de "
                                          "commandes).\n\nCONFIRMEZ-VOUS CET ABANDON ?\n")))
        return;
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierCommande::btnAideClick()
{
    showHelp();
}

} // namespace stock
