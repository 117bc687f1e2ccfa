/*
 * Builds the comparison window, fills it once from the database and prints the matching report on
 * demand. The constructor lays out the widgets, then FormCreate reads the totals through DmBudget,
 * turns them into comparison_ and has fill() write that into the two tables and the total labels.
 * A failure on the way leaves the tables empty and a modal result other than OK. Printing does not
 * reuse comparison_: it builds a report holder on the same DmBudget.
 */
#include "budget/reports/TfmComparaisonBR.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>

#include "budget/data/TDmBudget.h"
#include "budget/reports/BudgetReads.h"
#include "budget/reports/PrintButtons.h"
#include "budget/reports/TRbComparaisonBR.h"
#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/ReportItem.h"

namespace budget
{

namespace
{

// The table is read-only and has a fixed number of rows. Its minimum size is worked out from its
// content, so that the layout cannot shrink it below its columns and rows.
QTableWidget* grid(QWidget* parent, const char* name, int rows, const QString& first)
{
    // The columns: heading and designed width.
    const std::pair<QString, int> columns[]
        = { { first, 107 }, { QStringLiteral("Prévisions recette"), 98 },
              { QStringLiteral("Recette réalisée"), 98 }, { QStringLiteral("Différence"), 98 } };
    auto* g = new QTableWidget(rows, int(std::size(columns)), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    // The designed widths, widened where a heading needs more.
    int total = 4;
    for (int c = 0; c < int(std::size(columns)); ++c) {
        const auto& [heading, designed] = columns[c];
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
        // A heading 90 pixels wide needs 90 + 24 = 114, so a designed 98 becomes 114; one of 70
        // needs 94 and the column stays at 98.
        const int w = std::max(
            designed, g->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 24);
        g->setColumnWidth(c, w);
        total += w;
    }
    g->setMinimumWidth(total);
    // With 8 rows of 30 pixels this gives 240 + 4, plus the height of the heading.
    g->setMinimumHeight(
        g->horizontalHeader()->height() + rows * g->verticalHeader()->defaultSectionSize() + 4);
    return g;
}

} // namespace

TfmComparaisonBR::TfmComparaisonBR(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmComparaisonBR"));
    setWindowTitle(QStringLiteral("Comparaison entre Prévisions recette et Recette réalisée"));
    setHelpContext(66);
    // The widgets must exist before FormCreate, which writes into the labels and tables.
    buildWindow();
    FormCreate();
}

// Defined here because the header only forward-declares TDmBudget, and the unique_ptr needs the
// complete type to delete it.
TfmComparaisonBR::~TfmComparaisonBR() = default;

void TfmComparaisonBR::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Mois courant :"), this), 0, 0);
    lblMois = new QLabel(this);
    lblMois->setObjectName(QStringLiteral("lblMois"));
    head->addWidget(lblMois, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Nb de jours consommés : "), this), 1, 0);
    lblNbJours = new QLabel(this);
    lblNbJours->setObjectName(QStringLiteral("lblNbJours"));
    head->addWidget(lblNbJours, 1, 1);
    head->setColumnStretch(2, 1);
    layout->addLayout(head);

    // Names each label from prefix and suffix, such as "lblTotBrutPrev". fill() finds the labels
    // by these names, so both suffix lists must stay the same.
    auto totals = [&](const QString& caption, const char* prefix) {
        auto* row = new QHBoxLayout;
        auto* c = new QLabel(caption, this);
        c->setMinimumWidth(107);
        row->addWidget(c);
        for (const char* suffix : { "Prev", "Real", "Diff" }) {
            auto* l = new QLabel(this);
            l->setObjectName(QLatin1String(prefix) + QLatin1String(suffix));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(98);
            row->addWidget(l);
        }
        layout->addLayout(row);
    };
    // fill() adds no rows, so the row counts given here and for the deductions must cover the
    // entries of comparison_.
    tsgrdMontants = grid(this, "tsgrdMontants", 8, QStringLiteral("Catégories"));
    layout->addWidget(tsgrdMontants);
    totals(QStringLiteral("TOTAL BRUT"), "lblTotBrut");
    tsGrdDeductions = grid(this, "tsGrdDeductions", 5, QStringLiteral("Déductions"));
    layout->addWidget(tsGrdDeductions);
    totals(QStringLiteral("TOTAL NET"), "lblTotNet");

    buttons_ = addPrintButtons(
        this, layout, [this](report::Device device) { print(device); },
        [this] { closeCancelled(forms::mrCancel, buttons_.btnFermer); });
}

void TfmComparaisonBR::FormShow()
{
    buttons_.btnFermer->setFocus();
}

void TfmComparaisonBR::FormCreate()
{
    // A date that cannot be parsed becomes a null QDate, whose month is 0, and the label then
    // shows 0.
    const QDate travail = core::parseDate(state_.FDateTravail).value_or(QDate());
    lblMois->setText(QString::number(travail.month()));
    // Created before the early returns and kept as a member, because print() dereferences it
    // later.
    DmBudget = std::make_unique<TDmBudget>(dm_, state_);
    const int days = DmBudget->RechNbJoursDateTravail();
    if (days == 0) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_001")));
        setModalResult(forms::mrCancel);
        return;
    }
    setModalResult(forms::mrOk);
    lblNbJours->setText(QString::number(days));
    const int operating = DmBudget->RechNbJoursFonc();
    ComparisonTotals totals;
    const bool read = readComparisonTotals(*DmBudget, totals, true);
    // Done before `read` is tested, so that a failed read ends its transaction too.
    if (DmBudget->IBTBudget.active())
        DmBudget->IBTBudget.rollback(); // a read: nothing to keep
    if (!read) {
        setModalResult(forms::mrAbort);
        return;
    }
    comparison_ = dialogComparison(totals.forecast, totals.realised, totals.accountsBudget,
        totals.accountsRecette, days, operating);
    fill();
}

QString TfmComparaisonBR::amount(double v) const
{
    return core::formatFixed(v, state_.FNbDecimales, 9);
}

void TfmComparaisonBR::fill()
{
    // Value c goes into column c + 1, since column 0 holds the caption. The table takes ownership
    // of the items, and setting a cell again deletes its former item.
    auto put = [this](QTableWidget* g, int row, const ComparisonRow& r) {
        g->setItem(row, 0, new QTableWidgetItem(r.caption));
        const double values[3] = { r.forecast, r.realised, r.difference() };
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(amount(values[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(row, c + 1, item);
        }
    };
    for (size_t i = 0; i < comparison_.lines.size(); ++i)
        put(tsgrdMontants, int(i), comparison_.lines[i]);
    for (size_t i = 0; i < comparison_.deductions.size(); ++i)
        put(tsGrdDeductions, int(i), comparison_.deductions[i]);
    auto totals = [this](const char* prefix, const ComparisonRow& r) {
        const double values[3] = { r.forecast, r.realised, r.difference() };
        const char* suffixes[3] = { "Prev", "Real", "Diff" };
        for (int c = 0; c < 3; ++c)
            findChild<QLabel*>(QLatin1String(prefix) + QLatin1String(suffixes[c]))
                ->setText(amount(values[c]));
    };
    totals("lblTotBrut", comparison_.gross);
    totals("lblTotNet", comparison_.net);
}

void TfmComparaisonBR::print(report::Device device)
{
    // Cleared first, so that a holder that is not ready does not leave the outcome of an earlier
    // print.
    lastOutcome_ = {};
    stock::resetEditionImprimee(state_);
    TRbComparaisonBR holder(state_, dm_, *DmBudget);
    if (holder.modalResult() == forms::mrOk)
        lastOutcome_ = stock::printEdition(holder.report(), device, state_, this);
    // Called whether or not the report was printed, and after printEdition, which still uses the
    // holder's report.
    holder.annule();
}

} // namespace budget
