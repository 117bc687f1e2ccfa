/*
 * Holds a flat table of editable texts for a Qt view, with headings, alignments and read-only
 * marks. Each row is a string list of columns_ entries, and alignments_ has one entry per column;
 * setColumnCount and setRowCount keep those sizes in step, and the accessors index on the strength
 * of them. Edits from a view arrive through setData and end in setText, which announces the
 * change, while flags decides from the read-only marks which cells are offered for editing.
 */
#include "platform/forms/CellModel.h"

namespace forms
{
namespace
{

quint64 cellKey(int row, int column)
{
    // The row takes the upper 32 bits: row 1, column 2 gives 0x0000000100000002. The quint32 cast
    // keeps a negative column from spreading its sign bits over the row.
    return (quint64(quint32(row)) << 32) | quint32(column);
}

} // namespace

CellModel::CellModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CellModel::setColumnCount(int count)
{
    // A reset makes attached views read everything again. Texts in the columns that remain are
    // kept; those beyond the new count are dropped.
    beginResetModel();
    columns_ = std::max(0, count);
    for (QStringList& r : rows_)
        r.resize(columns_);
    alignments_.resize(size_t(columns_), Qt::AlignLeft | Qt::AlignVCenter);
    endResetModel();
}

void CellModel::setRowCount(int count)
{
    count = std::max(0, count);
    const int old = int(rows_.size());
    if (count > old) {
        // Qt wants the range announced before the rows change, both ends included: going from 2 to
        // 5 rows inserts 2 to 4.
        beginInsertRows({}, old, count - 1);
        rows_.resize(size_t(count));
        for (int r = old; r < count; ++r)
            rows_[size_t(r)].resize(columns_);
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        rows_.resize(size_t(count));
        endRemoveRows();
    }
}

void CellModel::setHeadings(const QStringList& headings)
{
    headings_ = headings;
    // With no columns the range would be 0 to -1, which is no valid range of sections.
    if (columns_ > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void CellModel::setHeading(int column, const QString& heading)
{
    if (column < 0)
        return;
    // Pads with empty strings: column 3 on an empty list makes four entries, the last of which is
    // then set.
    while (headings_.size() <= column)
        headings_.append(QString());
    headings_[column] = heading;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void CellModel::setRowLabels(const QStringList& labels)
{
    rowLabels_ = labels;
    if (!rows_.empty())
        Q_EMIT headerDataChanged(Qt::Vertical, 0, int(rows_.size()) - 1);
}

QString CellModel::text(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_)
        return {};
    return rows_[size_t(row)].at(column);
}

void CellModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_)
        return;
    rows_[size_t(row)][column] = text;
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

// Marks belong to a position, not to a text, and the position is not checked, so a cell may be
// marked before it exists.
void CellModel::setCellReadOnly(int row, int column, bool readOnly)
{
    if (readOnly)
        readOnlyCells_.insert(cellKey(row, column));
    else
        readOnlyCells_.remove(cellKey(row, column));
}

bool CellModel::cellReadOnly(int row, int column) const
{
    return readOnlyColumns_.contains(column) || readOnlyCells_.contains(cellKey(row, column));
}

void CellModel::setColumnReadOnly(int column, bool readOnly)
{
    if (readOnly)
        readOnlyColumns_.insert(column);
    else
        readOnlyColumns_.remove(column);
}

bool CellModel::columnReadOnly(int column) const
{
    return readOnlyColumns_.contains(column);
}

void CellModel::setAlignment(int column, Qt::Alignment alignment)
{
    if (column >= 0 && column < columns_)
        alignments_[size_t(column)] = alignment;
}

int CellModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int CellModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant CellModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_[size_t(index.column())]);
    default:
        return {};
    }
}

QVariant CellModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal && section < headings_.size())
            return headings_.at(section);
        if (orientation == Qt::Vertical && section < rowLabels_.size())
            return rowLabels_.at(section);
        // An empty string rather than the base class's section number, so an unnamed column or row
        // shows no number.
        return QString();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CellModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && !cellReadOnly(index.row(), index.column()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool CellModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

} // namespace forms
