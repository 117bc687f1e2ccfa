/*
 * Lets the user pick one order line out of several and hands its key back. The constructor reads
 * the details of each key into one table row, in the order of the vector, so a row number is also
 * an index into lines_. choose() builds the form, runs it modally, then asks chosen() for the key
 * at the current row, without looking at how the form was closed. The vector must hold at least
 * one key.
 */
#include "purchasing/movements/TfmSelectLigneCde.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Layouts.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmSelectLigneCde::TfmSelectLigneCde(
    TdmMain& dm, const std::vector<purchasing::OrderLineKey>& lines, QWidget* parent)
    : forms::Form(parent)
    , lines_(lines)
{
    setObjectName(QStringLiteral("fmSelectLigneCde"));
    setWindowTitle(QStringLiteral("Selection d'une ligne de commande"));
    setCloseQuestion({});
    setModalResult(forms::mrOk);
    auto* layout = new QVBoxLayout(this);
    tsDBgrdLignesCde = new QTableWidget(int(lines.size()), 8, this);
    tsDBgrdLignesCde->setObjectName(QStringLiteral("tsDBgrdLignesCde"));
    tsDBgrdLignesCde->setHorizontalHeaderLabels(
        { QStringLiteral("ETAT"), QStringLiteral("LIBELLE ARTICLE"), QStringLiteral("QTE Cde"),
            QStringLiteral("P.U."), QStringLiteral("QTE livrée"), QStringLiteral("LIVRAISON"),
            QStringLiteral("OBSERVATION"), QStringLiteral("Code ARTICLE du FOU") });
    tsDBgrdLignesCde->setSelectionBehavior(QAbstractItemView::SelectRows);
    tsDBgrdLignesCde->setSelectionMode(QAbstractItemView::SingleSelection);
    tsDBgrdLignesCde->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tsDBgrdLignesCde);

    for (int row = 0; row < int(lines.size()); ++row) {
        const purchasing::OrderLineKey& line = lines[size_t(row)];
        // The row exists before the read, so a key that finds nothing leaves blank cells but keeps
        // its place, and the rows after it still match lines_. The outer join shows an order line
        // even when its article is absent, with an empty label.
        db::readFirstRow(dm.STOCKDatabase,
            QStringLiteral("SELECT L.LIG_ETAT, A.ART_LIBELLE, L.LIG_QTECDE, L.LIG_PU, "
                           "L.LIG_QTELIVREE, L.LIG_DATE, L.LIG_OBSERVATION, L.LIG_REFFOU "
                           "FROM LIGNECDE L LEFT OUTER JOIN ARTICLE A ON (L.ART_ID = A.ART_ID) "
                           "WHERE L.CDE_ID = :CDE AND L.ART_ID = :ART AND L.LIG_DATE = :D"),
            { { QStringLiteral("CDE"), line.orderId }, { QStringLiteral("ART"), line.articleId },
                { QStringLiteral("D"), line.date } },
            [&](const db::Query& q) {
                // These texts follow both the field order of the query and the header labels; a
                // new column has to be added in all three, and in the bound of the loop below.
                const QString texts[] = { q.field(0).toString(), q.field(1).toString(),
                    core::formatQuantity(q.field(2).toDouble()),
                    core::formatFixed(q.field(3).toDouble(), 3),
                    core::formatQuantity(q.field(4).toDouble()),
                    core::formatDate(q.field(5).toDate()), q.field(6).toString(),
                    q.field(7).toString() };
                for (int c = 0; c < 8; ++c)
                    tsDBgrdLignesCde->setItem(row, c, new QTableWidgetItem(texts[c]));
            });
    }
    tsDBgrdLignesCde->resizeColumnsToContents();
    forms::showAllColumns(tsDBgrdLignesCde);
    // Gives chosen() a current row from the start, so closing at once picks the first line.
    tsDBgrdLignesCde->setCurrentCell(0, 0);
    on(tsDBgrdLignesCde, &QTableWidget::cellDoubleClicked, [this] { closeCompleted(forms::mrOk); });
}

void TfmSelectLigneCde::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Taken before the base class sees the key, so that Escape ends with the same result as a
        // double click.
        closeCompleted(forms::mrOk);
        return;
    }
    forms::Form::keyPressEvent(event);
}

purchasing::OrderLineKey TfmSelectLigneCde::chosen() const
{
    const int row = tsDBgrdLignesCde->currentRow();
    // currentRow() is -1 when no cell is current, and index 0 stands in for it. With an empty
    // vector at() throws std::out_of_range.
    return lines_.at(size_t(row < 0 ? 0 : row));
}

purchasing::OrderLineKey TfmSelectLigneCde::choose(
    TdmMain& dm, const std::vector<purchasing::OrderLineKey>& lines, QWidget* parent)
{
    TfmSelectLigneCde picker(dm, lines, parent);
    picker.showModal();
    return picker.chosen();
}

} // namespace stock
