/*
 * Shows the orders in a four-column table and keeps a copy of the row picked. The constructor
 * builds the widgets, connects them and calls read() for a first list; a title click calls read()
 * again, which rebuilds the query and every row. btnOKClick() copies the current row's text into
 * picked_ before closing, so the caller reads the choice from there and not from the grid.
 */
#include "purchasing/orders/TfmListeCommandes.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmListeCommandes::TfmListeCommandes(
    WorkingState& state, TdmMain& dm, QChar mode, const QString& etat, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
    , etat_(etat)
{
    // The mode is left in the shared state: nothing here resets it when the dialog closes.
    state.FAppelListeCommandes = mode;
    setObjectName(QStringLiteral("fmListeCommandes"));
    setWindowTitle(QStringLiteral("Liste des Commandes"));
    setCloseQuestion({});
    setHelpContext(mode == u'B' ? 94 : 95);
    auto* layout = new QVBoxLayout(this);
    grid = new QTableWidget(0, 4, this);
    grid->setObjectName(
        mode == u'B' ? QStringLiteral("RxDBgrdCommande") : QStringLiteral("RxDBgrdCommande2"));
    grid->setHorizontalHeaderLabels({ QStringLiteral("ETAT"), QStringLiteral("AN+N°Cde"),
        QStringLiteral("DATE"), QStringLiteral("FOURNISSEUR") });
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->setMinimumSize(460, 220);
    layout->addWidget(grid);
    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));
    on(grid->horizontalHeader(), &QHeaderView::sectionClicked, &TfmListeCommandes::titleClick);
    on(btnOK, &QPushButton::clicked, &TfmListeCommandes::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked,
        [this](bool) { closeCancelled(forms::mrCancel, btnAnnuler); });
    on(btnAide, &QPushButton::clicked, [this](bool) { showHelp(); });
    setModalResult(forms::mrOk);
    // Column 1 is the order number, hence the opening sort. The grid must already exist, since
    // read() fills it directly.
    read(1);
}

TfmListeCommandes::~TfmListeCommandes() = default;

void TfmListeCommandes::read(int column)
{
    // Indexed by grid column, so the entries must follow the header labels. Sorts that can tie end
    // with cde_id, which keeps equal states, dates or suppliers in a fixed order.
    static const char* const orders[] = { "c.cde_etat, c.cde_id", "c.cde_id",
        "c.cde_date, c.cde_id", "f.fou_libelle collate PXW_INTL, c.cde_id" };
    QString sql = QStringLiteral("select c.cde_etat, c.cde_id, c.cde_date, f.fou_libelle from "
                                 "commande c join fournisseur f on (f.fou_id = c.fou_id)");
    if (!etat_.isEmpty())
        sql += QStringLiteral(" where c.cde_etat = :etat");
    sql += QStringLiteral(" order by ") + QLatin1String(orders[column]);
    db::Query::Params params;
    // Same test as for the where clause: the parameter is bound only when :etat is in the text.
    if (!etat_.isEmpty())
        params.emplace_back(QStringLiteral("etat"), db::Value(etat_));
    grid->setRowCount(0);
    db::readEachRow(dm_.STOCKDatabase, sql, params, [&](const db::Query& q) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        const QStringList cells { q.field(0).toString(), q.field(1).toString(),
            core::formatDate(q.field(2).toDate()), q.field(3).toString() };
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    });
    // Emptying the table dropped the current row, so the first one is selected and OK has an order
    // to take.
    if (grid->rowCount() > 0)
        grid->selectRow(0);
}

void TfmListeCommandes::titleClick(int column)
{
    // Keeps the index inside the four entries of read()'s sort table, which read() itself does not
    // check.
    if (column >= 0 && column < 4)
        read(column);
}

void TfmListeCommandes::btnOKClick()
{
    // With an empty list currentRow() is -1: the dialog still closes with mrOk, and picked_ keeps
    // cdeId at 0.
    if (const int r = grid->currentRow(); r >= 0) {
        picked_.etat = grid->item(r, 0)->text();
        picked_.cdeId = grid->item(r, 1)->text().toLongLong();
        picked_.date = grid->item(r, 2)->text();
        picked_.fournisseur = grid->item(r, 3)->text();
    }
    closeCompleted(forms::mrOk, btnOK);
}

} // namespace stock
