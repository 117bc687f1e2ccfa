/*
 * Builds the entry page of a revenue dialog and keeps its totals in step with what is typed. Three
 * grids and four boxes hold the amounts as text; their change handlers lead to CalcMt, which reads
 * the amounts, computes with entryTotals and writes the labels. Accounts take one step more:
 * accountsChanged sums them into totalComptes_, which CalcMt uses. While typing, unreadable text
 * is tolerated, but entry() refuses it, so endEdits and the two validity checks belong before
 * entry().
 */
#include "budget/revenue/RevenueEntryPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "budget/revenue/GridPassage.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{
namespace
{

const QStringList kLignesPrevision { QStringLiteral("Int. + Int-ext."),
    QStringLiteral("Demi-pens."), QStringLiteral("Elèves H.forfait"), QStringLiteral("Commensaux"),
    QStringLiteral("Repas vendus"), QStringLiteral("Vers. forfaitaire *"),
    QStringLiteral("Onilait                  *        "), QStringLiteral("Autres recettes *") };
const QStringList kLignesRecette { QStringLiteral("Int. + Int-ext."), QStringLiteral("Demi-pens."),
    QStringLiteral("Elèves H. Forfait"), QStringLiteral("Commensaux"),
    QStringLiteral("Repas vendus"), QStringLiteral("Vers. forfaitaire   *"),
    QStringLiteral("Onilait                 *"), QStringLiteral("Autres Recettes *") };
// Row r of this list is index r - 1 of depenses, both in CalcMt and in entry().
const QStringList kDepenses { QStringLiteral("Coût des maîtres au pair"),
    QStringLiteral("Trousseaux"), QStringLiteral("Repas achetés"),
    QStringLiteral("Versement forfaitaire dû") };

forms::EditGrid* grid(QWidget* parent, const char* name)
{
    auto* g = new forms::EditGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// A null name leaves the label without an object name, as for the fixed texts that are not updated
// later.
QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Account numbers: ".", "/", digits and letters, the letters in capitals.
std::optional<QChar> accountKey(const forms::KeyContext& k)
{
    // The ranges cover plain ASCII only: "b" comes back as "B", while an accented letter or a
    // blank gives no character.
    const QChar c = k.key;
    if (c == u'.' || c == u'/' || (c >= u'0' && c <= u'9'))
        return c;
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return c.toUpper();
    return std::nullopt;
}

} // namespace

RevenueEntryPage::RevenueEntryPage(
    forms::Form* form, QWidget* page, Kind kind, int nbDecimales, std::function<void()> modified)
    : form_(form)
    , kind_(kind)
    , nbDec_(nbDecimales)
    , modified_(std::move(modified))
{
    // The decimals and the whole digits share 11 places. With 2 decimals, 9 whole digits, the
    // separator and the 2 decimals make the 12 characters that maxLength allows.
    const forms::KeyRule amountKeys = forms::numericKeys({ nbDec_, 11 - nbDec_, false });
    auto amountColumn = [&](const QString& title, int width) {
        forms::GridColumn c(QString(), title, width);
        c.keyRule = amountKeys;
        c.maxLength = 12;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    auto hidden = [](const QString& title) {
        forms::GridColumn c(QString(), title);
        c.visible = false;
        c.readOnly = true;
        return c;
    };
    auto labels = [](const QString& title, int width) {
        forms::GridColumn c(QString(), title, width);
        c.readOnly = true;
        return c;
    };

    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* grpdep = new QGroupBox(QStringLiteral("Comptes à déduire"), page);
    grpdep->setObjectName(QStringLiteral("grpdep"));
    auto* depLayout = new QVBoxLayout(grpdep);
    tsgrdDep = grid(grpdep, "tsgrdDep");
    tsgrdDep->setColumns(
        { labels(QStringLiteral("Dépenses"), 170), amountColumn(QStringLiteral("Montant"), 100),
            hidden(QStringLiteral("Montant Base")), hidden(QStringLiteral("Mt Budget")) });
    tsgrdDep->setRowCount(4);
    for (int r = 1; r <= 4; ++r) {
        tsgrdDep->setCell(1, r, kDepenses[r - 1]);
        tsgrdDep->setCell(2, r, text(0));
    }
    depLayout->addWidget(tsgrdDep);
    auto* depTotal = new QHBoxLayout;
    depTotal->addWidget(label(grpdep, nullptr, QStringLiteral("TOTAL : ")));
    lblTotalDep = label(grpdep, "lblTotalDep", text(0));
    depTotal->addWidget(lblTotalDep);
    depLayout->addLayout(depTotal);
    top->addWidget(grpdep);

    auto* grpComptes = new QGroupBox(QStringLiteral("Autres Comptes à déduire"), page);
    grpComptes->setObjectName(QStringLiteral("grpComptes"));
    auto* cptLayout = new QVBoxLayout(grpComptes);
    tsgrdComptes = grid(grpComptes, "tsgrdComptes");
    forms::GridColumn compte(QString(), QStringLiteral("Compte"), 90);
    compte.maxLength = 10;
    compte.keyRule = accountKey;
    compte.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    tsgrdComptes->setColumns({ compte, amountColumn(QStringLiteral("Montant"), 100),
        hidden(QStringLiteral("Montant Base")), hidden(QStringLiteral("Mt Budget")) });
    // Rows the user appends come after the loaded ones, so the single count loadedAccounts_ tells
    // them apart: with 3 accounts loaded, row 3 keeps its number and row 4 is open to typing.
    tsgrdComptes->setAutoAppend(true);
    // The number of an account loaded from the database is kept.
    tsgrdComptes->cellReadOnlyRule
        = [this](int col, int row) { return col == 1 && row <= loadedAccounts_; };
    cptLayout->addWidget(tsgrdComptes);
    auto* cptTotal = new QHBoxLayout;
    cptTotal->addWidget(label(grpComptes, nullptr, QStringLiteral("TOTAL : ")));
    // The object names of the two kinds can differ by a capital alone. Qt compares object names
    // with case, so a lookup needs the exact spelling for its kind.
    lblTotalComptes = label(
        grpComptes, kind_ == Kind::Forecast ? "LblTotalComptes" : "lbltotalComptes", text(0));
    cptTotal->addWidget(lblTotalComptes);
    cptLayout->addLayout(cptTotal);
    top->addWidget(grpComptes);

    auto* grpMontants = new QGroupBox(kind_ == Kind::Forecast
            ? QStringLiteral("Montants des Prévisions de Recette et des déductions à saisir")
            : QStringLiteral("Recette réalisée et déductions à saisir "),
        page);
    grpMontants->setObjectName(QStringLiteral("grpMontants"));
    auto* mtLayout = new QGridLayout(grpMontants);
    tsgrdMontants = grid(grpMontants, "tsgrdMontants");
    // The handlers below and CalcMt use these columns by number, 2 for the gross and 6 for the
    // net. Inserting or moving a column means changing those numbers, and also the headings that
    // the deduction boxes take from columns 3 to 5.
    tsgrdMontants->setColumns(
        { labels(kind_ == Kind::Forecast ? QStringLiteral("Catégorie") : QStringLiteral("Recette"),
              150),
            amountColumn(QStringLiteral("Montant Brut"), 100), labels(QStringLiteral("RCT"), 80),
            labels(QStringLiteral("FCSH"), 80), labels(QStringLiteral("CUCF"), 80),
            amountColumn(QStringLiteral("Total net"), 100) });
    tsgrdMontants->setRowCount(8);
    const QStringList& lignes = kind_ == Kind::Forecast ? kLignesPrevision : kLignesRecette;
    for (int r = 1; r <= 8; ++r) {
        tsgrdMontants->setCell(1, r, lignes[r - 1]);
        tsgrdMontants->setCell(2, r, text(0));
        tsgrdMontants->setCell(6, r, text(0));
    }
    // The nets of the three lines marked "*" repeat their gross.
    tsgrdMontants->cellReadOnlyRule = [](int col, int row) { return col == 6 && row >= 6; };
    mtLayout->addWidget(tsgrdMontants, 0, 0, 1, 6);
    forms::showAllRows(tsgrdMontants);
    mtLayout->addWidget(label(grpMontants, kind_ == Kind::Forecast ? "Label3" : "Label2",
                            kind_ == Kind::Forecast
                                ? QStringLiteral("* Pour ces 3 catégories, le montant brut doit "
                                                 "être initialisé avec le montant net.")
                                : QStringLiteral("*  pour ces 3 catégories, le montant brut doit "
                                                 "être initialisé avec le montant net.  ")),
        1, 0, 1, 5);
    // This label starts without text and is filled by CalcMt, which shows it only when nets have
    // been entered.
    lblTotalNet2 = label(grpMontants, kind_ == Kind::Forecast ? "lblTotalNet2" : "LblTotNet2");
    mtLayout->addWidget(lblTotalNet2, 1, 5);
    mtLayout->addWidget(label(grpMontants, nullptr, QStringLiteral("TOTAUX")), 3, 0);
    lbLtotBrut = label(grpMontants, "lbLtotBrut", text(0));
    mtLayout->addWidget(lbLtotBrut, 3, 1);
    auto box = [&](const char* name, bool sign) {
        auto* e = new QLineEdit(text(0), grpMontants);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(12);
        e->setAlignment(Qt::AlignRight);
        forms::installKeyRule(e, forms::numericKeys({ nbDec_, 11 - nbDec_, sign }));
        return e;
    };
    edtRCT = box("edtRCT", false);
    edtFCSH = box(kind_ == Kind::Forecast ? "edtFCSH" : "edtFCSh", false);
    edtCUCF = box("edtCUCF", false);
    // Only this box accepts a sign, so its text can be a lone "-" while a negative amount is being
    // typed.
    edtCUCF2 = box("edtCUCF2", true);
    // The deductions are typed as totals, under the headings of their grid columns.
    int col = 2;
    for (QLineEdit* e : { edtRCT, edtFCSH, edtCUCF }) {
        // The layout counts its columns from 0 and the grid from 1: edtRCT in layout column 2
        // takes the title of grid column 3, and edtCUCF in column 4 that of grid column 5.
        QLabel* heading = label(grpMontants, nullptr, tsgrdMontants->column(col + 1).title);
        heading->setBuddy(e);
        mtLayout->addWidget(heading, 2, col, Qt::AlignBottom);
        mtLayout->addWidget(e, 3, col);
        ++col;
    }
    lblTotNet = label(grpMontants, "lblTotNet", text(0));
    mtLayout->addWidget(lblTotNet, 3, 5);
    QLabel* autres = label(grpMontants, "lblCUCF2", QStringLiteral("Autres CUCF"));
    autres->setBuddy(edtCUCF2);
    mtLayout->addWidget(autres, 4, 3);
    mtLayout->addWidget(edtCUCF2, 4, 4);
    layout->addWidget(grpMontants);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label(page, nullptr,
        kind_ == Kind::Forecast ? QStringLiteral("PREVISION DE RECETTE ANNUELLE : ")
                                : QStringLiteral("RECETTE REALISEE NOURRITURE ANNUELLE :")));
    lblNourriture
        = label(page, kind_ == Kind::Forecast ? "lblNourriture" : "LblNourriture", text(0));
    bottom->addWidget(lblNourriture);
    bottom->addStretch();
    btnDovren = new QPushButton(QStringLiteral("RECUPERATION DOVREN"), page);
    btnDovren->setObjectName(QStringLiteral("btnDovren"));
    btnDovren->setMinimumWidth(btnDovren->fontMetrics().horizontalAdvance(btnDovren->text()) + 32);
    bottom->addWidget(btnDovren);
    layout->addLayout(bottom);

    // From the last revenue line to the accounts; in the forecast, back from an account row
    // left without number (its amount column) or from the first account (its number).
    installPassage(tsgrdMontants, tsgrdComptes, nullptr, 1);
    if (kind_ == Kind::Forecast)
        installPassage(tsgrdComptes, tsgrdMontants, tsgrdMontants, 2, [this](bool forward) {
            const int row = tsgrdComptes->currentRow();
            return forward ? tsgrdComptes->currentCol() == 2 && row >= 1
                    && tsgrdComptes->cell(1, row).isEmpty()
                           : tsgrdComptes->currentCol() == 1;
        });

    // Revenue lines: a gross typed on lines 6 to 8 is their net at once.
    form_->on(tsgrdMontants, &forms::EditGrid::cellChanged, [this](int col, int row) {
        modified_();
        // The copy goes to column 6, which does not meet this test, so it cannot set off another
        // copy.
        if (col == 2 && row >= 6)
            tsgrdMontants->setCell(6, row, tsgrdMontants->cell(2, row));
        // An emptied cell leaves the totals as they are; they are computed again when text comes
        // back or when the edit ends.
        if (!tsgrdMontants->cell(col, row).isEmpty())
            CalcMt();
    });
    tsgrdMontants->onEndCellEdit = [this](int col, int row, QString& t) {
        t = text(amountOrZero(t));
        // CalcMt reads the cells and not t, so the formatted text has to be in the cell before it
        // is called.
        tsgrdMontants->setCell(col, row, t);
        // The other amount of the line is put in the same form: the net when the gross was typed,
        // the gross when the net was.
        normalise(tsgrdMontants, col == 2 ? 6 : 2, row);
        if (row >= 6)
            tsgrdMontants->setCell(6, row, tsgrdMontants->cell(2, row));
        CalcMt();
        return true;
    };
    form_->on(tsgrdDep, &forms::EditGrid::cellChanged, [this](int col, int row) {
        modified_();
        const QString t = tsgrdDep->cell(col, row);
        // An empty cell or a lone "-" is an amount still being typed, and the totals wait for
        // more.
        if (!t.isEmpty() && t != QLatin1String("-"))
            CalcMt();
    });
    tsgrdDep->onEndCellEdit = [this](int col, int row, QString& t) {
        t = text(amountOrZero(t));
        tsgrdDep->setCell(col, row, t);
        CalcMt();
        return true;
    };
    form_->on(tsgrdComptes, &forms::EditGrid::cellChanged, [this](int col, int row) {
        modified_();
        const QString t = tsgrdComptes->cell(col, row);
        // This calls accountsChanged and not CalcMt directly, because CalcMt takes the account
        // total as it finds it in totalComptes_.
        if (!t.isEmpty() && t != QLatin1String("-"))
            accountsChanged();
    });
    tsgrdComptes->onEndCellEdit
        = [this](int col, int row, QString& t) { return accountEnd(col, row, t); };
    tsgrdComptes->onRowChanging = [this](int oldRow, int) { return accountRowEnd(oldRow); };
    // Leaving the grid altogether need not change the row, so the row check is made here as well.
    // It comes after endEdit because it reads the cells, which do not yet hold the text of an open
    // edit.
    form_->on(tsgrdComptes, &forms::EditGrid::exited, [this] {
        if (tsgrdComptes->endEdit())
            accountRowEnd(tsgrdComptes->currentRow());
    });
    form_->on(tsgrdDep, &forms::EditGrid::exited, [this] { tsgrdDep->endEdit(); });

    // The amount of a box that the totals read while its text is refused: the one it held when
    // the user came into it, or that the program gave it.
    form_->on(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
        for (QLineEdit* b : { edtRCT, edtFCSH, edtCUCF, edtCUCF2 })
            if (b == now)
                holdAmount(b);
    });
    for (QLineEdit* b : { edtRCT, edtFCSH, edtCUCF, edtCUCF2 }) {
        form_->on(b, &QLineEdit::textChanged, [this, b](const QString& t) {
            modified_();
            // A box without the focus was set by the program, so its new amount is held. During
            // typing the held amount stays the one from before.
            if (!b->hasFocus())
                holdAmount(b);
            // Emptying edtCUCF2 puts "0" in it, and the textChanged of that "0" then runs CalcMt.
            // The other boxes may stay empty, with the totals unchanged meanwhile.
            if (b == edtCUCF2 && t.isEmpty())
                edtCUCF2->setText(QStringLiteral("0"));
            else if (!t.isEmpty())
                CalcMt();
        });
        stock::onFieldExit(b, [this, b] { normaliseBox(b); });
        // A click selects the whole amount, which the next key replaces.
        stock::onClick(b, [b] { b->selectAll(); });
    }
}

void RevenueEntryPage::holdAmount(const QLineEdit* box)
{
    // A refused text leaves the held amount alone, so held_ keeps the last amount the box accepted
    // at such a moment.
    if (!forms::fieldProblem(box))
        held_[box] = amountOrZero(box->text());
}

// If 100 was held when the user entered the box and the text becomes one that the box refuses, the
// totals go on counting 100. A box with nothing held yet counts as 0.
double RevenueEntryPage::boxAmount(const QLineEdit* box) const
{
    // No total from a text that the box refuses, not even from the digits it began with.
    return forms::fieldProblem(box) ? held_.value(box) : amountOrZero(box->text());
}

// Computes the totals from what the page shows, stores them in totals_ for netsValid and writes
// the labels. It reads leniently, a text that is no amount counting as zero, so it can run at each
// key.
EntryTotals RevenueEntryPage::CalcMt()
{
    EntryAmounts a;
    for (int l = 1; l <= 8; ++l) {
        a.brut[size_t(l - 1)] = amountOrZero(tsgrdMontants->cell(2, l));
        a.net[size_t(l - 1)] = amountOrZero(tsgrdMontants->cell(6, l));
    }
    a.rct = boxAmount(edtRCT);
    a.fcsh = boxAmount(edtFCSH);
    a.cucf = boxAmount(edtCUCF);
    a.cucf2 = boxAmount(edtCUCF2); // "-" being typed counts as 0
    // The accounts are not read again here: a change in their amounts has to go through
    // accountsChanged, or the page totals would use the old sum.
    a.comptes = totalComptes_;
    for (int r = 1; r <= 4; ++r) {
        // An empty deduction is shown as zero. The cell is filled once this is done, so a CalcMt
        // started by that change finds nothing more to fill.
        if (tsgrdDep->cell(2, r).isEmpty())
            tsgrdDep->setCell(2, r, text(0));
        a.depenses[size_t(r - 1)] = amountOrZero(tsgrdDep->cell(2, r));
    }
    totals_ = entryTotals(a);
    lbLtotBrut->setText(text(totals_.totalBrut));
    lblTotNet->setText(text(totals_.totalNet));
    lblTotalNet2->setText(text(totals_.totalNetLignes));
    lblTotalNet2->setVisible(totals_.netsEntered);
    lblTotalDep->setText(text(totals_.totalDepenses));
    lblNourriture->setText(text(totals_.nourriture));
    return totals_;
}

void RevenueEntryPage::setBrut(int line, double v)
{
    tsgrdMontants->setCell(2, line, text(v));
    if (line >= 6)
        tsgrdMontants->setCell(6, line, text(v));
}

void RevenueEntryPage::setNet(int line, double v)
{
    tsgrdMontants->setCell(6, line, text(v));
}

// The rest follows from textChanged: the modified callback, the held amount if the box has no
// focus, and CalcMt. Setting the text that is already there signals nothing.
void RevenueEntryPage::setBox(QLineEdit* box, double v)
{
    box->setText(text(v));
}

void RevenueEntryPage::setDepense(int row, double v)
{
    tsgrdDep->setCell(2, row, text(v));
}

// Comes before a new load, since addAccount appends rows and adds to the running total. CalcMt is
// not called here, so the page totals that include the accounts need it afterwards.
void RevenueEntryPage::clearAccounts()
{
    tsgrdComptes->setRowCount(0);
    loadedAccounts_ = 0;
    totalComptes_ = 0;
    lblTotalComptes->setText(text(0));
}

// Appends one loaded account. It counts every row up to the new one as loaded, so loading has to
// be finished before the user adds rows, or theirs would become loaded rows with a fixed number.
void RevenueEntryPage::addAccount(const QString& libelle, double montant, double montantBudget)
{
    const int row = tsgrdComptes->rowCount() + 1;
    tsgrdComptes->setRowCount(row);
    tsgrdComptes->setCell(1, row, libelle);
    tsgrdComptes->setCell(2, row, text(montant));
    // Column 3 keeps the amount as loaded, whatever is later typed in column 2. Column 4 holds the
    // budget amount that entry() gives back for loaded rows.
    tsgrdComptes->setCell(3, row, text(montant));
    tsgrdComptes->setCell(4, row, text(montantBudget));
    loadedAccounts_ = row;
    // The amount is read back from the cell and not taken from montant, so the total agrees with
    // the figures shown and with the sum that accountsChanged makes.
    totalComptes_ += amountOrZero(tsgrdComptes->cell(2, row));
    lblTotalComptes->setText(text(totalComptes_));
}

// Rewrites a cell in the display format; an empty or unreadable text becomes zero, which the later
// tests for a zero amount rely on.
void RevenueEntryPage::normalise(forms::EditGrid* grid, int col, int row)
{
    grid->setCell(col, row, text(amountOrZero(grid->cell(col, row))));
}

void RevenueEntryPage::normaliseBox(QLineEdit* box)
{
    // A text the box refuses stays as typed, for the refusal to quote it.
    const QString t = box->text();
    if (forms::fieldProblem(box))
        return;
    // A lone "-" becomes zero. A text that is neither this nor an amount is left as it is.
    if (t == QLatin1String("-") || amountValue(t))
        box->setText(text(amountOrZero(t)));
}

// Sums all rows afresh instead of applying a difference, so a changed amount needs no record of
// its old value. CalcMt comes last because it uses this sum.
void RevenueEntryPage::accountsChanged()
{
    totalComptes_ = 0;
    for (int r = 1; r <= tsgrdComptes->rowCount(); ++r)
        totalComptes_ += amountOrZero(tsgrdComptes->cell(2, r));
    lblTotalComptes->setText(text(totalComptes_));
    CalcMt();
}

// Decides whether a typed account cell is accepted; false refuses the edit. A number must not
// repeat that of another row, but an empty number is let through, as the row checks deal with it.
bool RevenueEntryPage::accountEnd(int col, int row, QString& t)
{
    if (col == 1) {
        for (int r = 1; r <= tsgrdComptes->rowCount(); ++r)
            if (r != row && !t.isEmpty() && tsgrdComptes->cell(1, r) == t) {
                forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_015")));
                return false;
            }
        return true;
    }
    if (col == 2) {
        t = text(amountOrZero(t));
        tsgrdComptes->setCell(2, row, t);
        // Only realised revenue refuses a zero amount at once, and only on an added row that has a
        // number. In the forecast it passes here and is met by accountsValid. A loaded account may
        // be brought down to zero in both.
        if (kind_ == Kind::Realised && row > loadedAccounts_
            && !tsgrdComptes->cell(1, row).isEmpty() && amountOrZero(t) == 0.0) {
            forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_016")));
            return false;
        }
        accountsChanged();
    }
    return true;
}

// Checks a row as the user leaves it; false means that the row is not complete. With 2 accounts
// loaded in realised revenue, row 3 with a number and no amount is refused, while row 2 with a
// zero amount passes.
bool RevenueEntryPage::accountRowEnd(int row)
{
    // There may be no row to check, as in an empty grid, and that must not hold the user back.
    if (row < 1 || row > tsgrdComptes->rowCount())
        return true;
    normalise(tsgrdComptes, 2, row);
    const bool sansNumero = tsgrdComptes->cell(1, row).isEmpty();
    const bool nul = amountOrZero(tsgrdComptes->cell(2, row)) == 0.0;
    if (kind_ == Kind::Realised && row > loadedAccounts_ && !sansNumero && nul) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_016")));
        return false;
    }
    // An amount without an account number is refused for both kinds, on loaded and added rows
    // alike.
    if (!nul && sansNumero) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_017")));
        return false;
    }
    // An added row left with neither number nor amount goes, once the grid has left it.
    if (sansNumero && nul && row > loadedAccounts_ && row == tsgrdComptes->rowCount())
        QTimer::singleShot(0, tsgrdComptes,
            [this, row] { forms::runHandler([this, row] { dropEmptyRow(row); }, form_); });
    return true;
}

// Runs from the event loop after accountRowEnd has returned, when the user may have come back or
// typed something, so the state of the row is tested again. Taking only the last row leaves the
// other row numbers as they were, and since its amount is zero the account total needs no new sum.
void RevenueEntryPage::dropEmptyRow(int row)
{
    if (row == tsgrdComptes->rowCount()
        && (row != tsgrdComptes->currentRow() || !tsgrdComptes->hasFocus())
        && !tsgrdComptes->isEditing() && tsgrdComptes->cell(1, row).isEmpty()
        && amountOrZero(tsgrdComptes->cell(2, row)) == 0.0)
        tsgrdComptes->setRowCount(row - 1);
}

// Closes the open cell edits, stopping at the first one refused, then formats the boxes. The
// result speaks for the grids alone: a box whose text is refused stays as typed and does not turn
// it to false.
bool RevenueEntryPage::endEdits()
{
    for (forms::EditGrid* g : { tsgrdMontants, tsgrdDep, tsgrdComptes })
        if (g->isEditing() && !g->endEdit())
            return false;
    for (QLineEdit* b : { edtRCT, edtFCSH, edtCUCF, edtCUCF2 })
        normaliseBox(b);
    return true;
}

// Checks all the account rows again, since a row may never have been left, and stops at the first
// bad one. Unlike the checks made during typing, it refuses an added account without amount in the
// forecast too.
bool RevenueEntryPage::accountsValid()
{
    for (int r = 1; r <= tsgrdComptes->rowCount(); ++r) {
        normalise(tsgrdComptes, 2, r);
        const bool sansNumero = tsgrdComptes->cell(1, r).isEmpty();
        const bool nul = amountOrZero(tsgrdComptes->cell(2, r)) == 0.0;
        QString code;
        if (r > loadedAccounts_ && !sansNumero && nul)
            code = QStringLiteral("DOT_016");
        else if (sansNumero && !nul)
            code = QStringLiteral("DOT_017");
        if (!code.isEmpty()) {
            forms::showMessage(stock::TexteMessage(code));
            // The cursor goes to the cell to complete: the amount for DOT_016, the number for
            // DOT_017.
            tsgrdComptes->setCurrentCell(code == QLatin1String("DOT_016") ? 2 : 1, r);
            tsgrdComptes->setFocus();
            return false;
        }
    }
    // The amounts may have been rewritten in the loop, so the totals are brought up to date before
    // the caller uses them.
    accountsChanged();
    return true;
}

// Where nets were entered, their sum must equal the net total obtained from the deductions. CalcMt
// comes first so that both labels are current.
bool RevenueEntryPage::netsValid()
{
    CalcMt();
    // The texts are compared and not the doubles, so only differences that show count: with 2
    // decimals, 0.1 + 0.2 and 0.3 both read as 0.30 and agree, though the doubles differ.
    if (totals_.netsEntered && lblTotalNet2->text() != lblTotNet->text()) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_021")));
        return false;
    }
    return true;
}

// Reads the page into a RevenueEntry for saving. One amount that is blank or unreadable throws
// SaveRefused with DOT_008, so the caller gets a whole entry or none.
RevenueEntry RevenueEntryPage::entry() const
{
    auto value = [](const QString& t) {
        const std::optional<double> v = amountValue(t);
        // The blank is tested apart from the conversion, so an empty field is refused and not
        // saved as zero.
        if (!v || t.trimmed().isEmpty())
            throw forms::SaveRefused(stock::TexteMessage(QStringLiteral("DOT_008")));
        return *v;
    };
    RevenueEntry e;
    for (int l = 1; l <= 8; ++l) {
        e.brut[size_t(l - 1)] = value(tsgrdMontants->cell(2, l));
        e.net[size_t(l - 1)] = value(tsgrdMontants->cell(6, l));
    }
    // The text itself is read here and not boxAmount, so a held amount never stands in for a text
    // that the box refuses.
    e.rct = value(edtRCT->text());
    e.fcsh = value(edtFCSH->text());
    e.cucf = value(edtCUCF->text());
    e.cucf2 = value(edtCUCF2->text());
    for (int r = 1; r <= 4; ++r)
        e.depenses[size_t(r - 1)] = value(tsgrdDep->cell(2, r));
    for (int r = 1; r <= tsgrdComptes->rowCount(); ++r) {
        AccountRow a;
        a.libelle = tsgrdComptes->cell(1, r);
        // A row without number is skipped before its amount is read, so an empty row at the end of
        // the grid does not refuse the save. accountsValid has to catch an amount without number
        // beforehand, as it would be left out here.
        if (a.libelle.isEmpty())
            continue;
        a.loaded = r <= loadedAccounts_;
        a.montant = value(tsgrdComptes->cell(2, r));
        // addAccount fills column 4 for loaded rows. On a row added by the user it is empty, and
        // reading it would refuse the save.
        if (a.loaded)
            a.montantBudget = value(tsgrdComptes->cell(4, r));
        e.comptes.push_back(a);
    }
    return e;
}

} // namespace budget
