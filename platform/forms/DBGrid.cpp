/*
 * Keeps the grid's current line and the dataset's current row together in both directions. A move
 * in the dataset reaches followDataSet(), which selects the line; a line chosen in the grid
 * reaches currentChanged(), which moves the dataset. While following_ is set, the first direction
 * does not set off the second. Column numbers count hidden columns too.
 */
#include "platform/forms/DBGrid.h"

#include <QHeaderView>
#include <QScrollBar>

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"

namespace forms
{

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DataSetModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    model_->onScrolled = [this] { followDataSet(); };
    // A reset (rows read again, posted, inserted, deleted) keeps the column widths.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        widths_.clear();
        for (int c = 0; c < model_->columnCount(); ++c)
            widths_.push_back(columnWidth(c));
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // A matching count means the widths saved before the reset still fit; otherwise the
        // columns take their configured widths.
        if (int(widths_.size()) == model_->columnCount()) {
            for (int c = 0; c < int(widths_.size()); ++c) {
                setColumnWidth(c, widths_[size_t(c)]);
                setColumnHidden(c, !model_->columns()[size_t(c)].visible);
            }
        } else {
            applyColumnSettings();
        }
        followDataSet();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int c) { Q_EMIT titleClicked(c); });
}

void DBGrid::setDataSource(DataSource* source)
{
    model_->setDataSource(source);
}

void DBGrid::setColumns(const std::vector<GridColumn>& columns)
{
    model_->setColumns(columns);
    // A model reset inside setColumns() would put the old widths back when the count is the same,
    // so the new settings are applied after it.
    widths_.clear();
    selectedColumn_ = -1;
    applyColumnSettings();
}

void DBGrid::applyColumnSettings()
{
    const auto& cols = model_->columns();
    for (int c = 0; c < int(cols.size()); ++c) {
        setColumnHidden(c, !cols[size_t(c)].visible);
        if (cols[size_t(c)].width > 0)
            setColumnWidth(c, cols[size_t(c)].width);
    }
}

// A chosen column that is hidden stays stored while the first visible one answers instead: with
// only column 0 hidden and nothing chosen, the result is 1.
int DBGrid::selectedColumn() const
{
    const auto& cols = model_->columns();
    if (selectedColumn_ >= 0 && selectedColumn_ < int(cols.size())
        && cols[size_t(selectedColumn_)].visible)
        return selectedColumn_;
    for (int c = 0; c < int(cols.size()); ++c)
        if (cols[size_t(c)].visible)
            return c;
    return -1;
}

void DBGrid::setSelectedColumn(int column)
{
    selectedColumn_ = column;
    followDataSet();
}

QString DBGrid::selectedField() const
{
    const int c = selectedColumn();
    return c < 0 ? QString() : model_->columns()[size_t(c)].field.toUpper();
}

void DBGrid::followDataSet()
{
    db::DataSet* ds = model_->dataSet();
    const int row = ds && ds->active() ? ds->recNo() : -1;
    // setCurrentIndex() leads to currentChanged(), which would otherwise take this for the user's
    // choice.
    following_ = true;
    if (row >= 0 && row < model_->rowCount() && selectedColumn() >= 0) {
        const QModelIndex target = model_->index(row, selectedColumn());
        setCurrentIndex(target);
        scrollTo(target);
    } else {
        selectionModel()->clear();
    }
    following_ = false;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || !current.isValid())
        return;
    // Kept even when the row stays the same, as with a click on another cell of the current line.
    selectedColumn_ = current.column();
    db::DataSet* ds = model_->dataSet();
    if (!ds || !ds->active() || ds->recNo() == current.row())
        return;
    try {
        ds->moveTo(current.row());
    } catch (const db::Error& e) {
        error(e.text());
        // After a refused move the selection returns to the row the dataset reports.
        followDataSet();
    }
}

void DBGrid::fitColumns()
{
    const auto& cols = model_->columns();
    std::vector<int> wanted(cols.size(), 0);
    int total = 0;
    for (int c = 0; c < int(cols.size()); ++c) {
        if (!cols[size_t(c)].visible)
            continue;
        const int title = horizontalHeader()->sectionSizeHint(c);
        wanted[size_t(c)] = std::max(title, sizeHintForColumn(c));
        total += wanted[size_t(c)];
    }
    const int available = viewport()->width();
    if (total <= 0)
        return;
    int used = 0;
    int last = -1;
    for (int c = 0; c < int(cols.size()); ++c) {
        if (!cols[size_t(c)].visible)
            continue;
        // Integer division rounds down: wanted widths 50 and 90 in 300 pixels give 107 and 192,
        // and the last visible column takes the missing pixel, 193. Contents wider than the
        // viewport keep their wanted widths.
        const int w = available > total ? wanted[size_t(c)] * available / total : wanted[size_t(c)];
        setColumnWidth(c, w);
        used += w;
        last = c;
    }
    if (last >= 0 && available > total)
        setColumnWidth(last, columnWidth(last) + available - used);
}

} // namespace forms
