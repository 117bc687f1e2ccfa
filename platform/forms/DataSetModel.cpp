/*
 * Presents a dataset's rows to Qt views and writes edited cells back. The cell methods first ask
 * fieldOf(), so a column without a usable field shows nothing and cannot be edited. Changes arrive
 * through dataEvent(): those that may alter the set of rows reset the model, value and state
 * changes repaint the current row, and a move of the current row only calls onScrolled.
 */
#include "platform/forms/DataSetModel.h"

#include <QFont>

#include "platform/db/Error.h"
#include "platform/forms/FieldText.h"
#include "platform/forms/Messages.h"

namespace forms
{

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

DataSetModel::~DataSetModel()
{
    // source_ is already null when the source was destroyed first.
    if (source_)
        source_->removeClient(this);
}

void DataSetModel::setDataSource(DataSource* source)
{
    // The swap lies inside the reset because rowCount() answers from the new source as soon as
    // source_ changes.
    beginResetModel();
    if (source_)
        source_->removeClient(this);
    source_ = source;
    if (source_)
        source_->addClient(this);
    endResetModel();
}

db::DataSet* DataSetModel::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void DataSetModel::setColumns(const std::vector<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

const db::FieldInfo* DataSetModel::fieldOf(int column) const
{
    db::DataSet* ds = dataSet();
    // An invalid index has column -1 and ends here too, so callers need not test for it.
    // hasField() comes before fieldInfo() because a column may name a field the dataset lacks.
    if (!ds || !ds->active() || column < 0 || column >= int(columns_.size())
        || !ds->hasField(columns_[size_t(column)].field))
        return nullptr;
    return &ds->fieldInfo(columns_[size_t(column)].field);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    db::DataSet* ds = dataSet();
    return parent.isValid() || !ds || !ds->active() ? 0 : ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const db::FieldInfo* f = fieldOf(index.column());
    if (!f || index.row() >= rowCount())
        return {};
    const GridColumn& c = columns_[size_t(index.column())];
    const db::Value v = dataSet()->valueAt(index.row(), f->name);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A check-mark column gives no text, only the check state below.
        return c.checkMark ? QVariant() : QVariant(displayText(v, *f));
    case Qt::CheckStateRole:
        if (!c.checkMark)
            return {};
        // A null value is unchecked whatever checkedValue holds.
        return !v.isNull() && v == c.checkedValue ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return QVariant::fromValue(*c.alignment);
        const FieldKind k = fieldKind(*f, v);
        // Without an alignment of its own, a column is right-aligned for the three number kinds
        // and left-aligned otherwise.
        const bool number
            = k == FieldKind::Integer || k == FieldKind::Scaled || k == FieldKind::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::ForegroundRole:
        return c.color.isValid() ? QVariant(c.color) : QVariant();
    case Qt::FontRole: {
        if (!c.bold && !c.italic)
            return {};
        QFont font;
        font.setBold(c.bold);
        font.setItalic(c.italic);
        return font;
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    // The heading is the column's title, else the field's label, else the field name.
    const GridColumn& c = columns_[size_t(section)];
    if (!c.title.isEmpty())
        return c.title;
    if (const db::FieldInfo* f = fieldOf(section); f && !f->displayLabel.isEmpty())
        return f->displayLabel;
    return c.field;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const db::FieldInfo* f = fieldOf(index.column());
    // Calculated and lookup fields are left out like read-only ones, and a check-mark column has
    // no text to edit.
    if (editable_ && f && !f->readOnly && !f->calculated && !f->lookup
        && !columns_[size_t(index.column())].readOnly
        && !columns_[size_t(index.column())].checkMark)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const db::FieldInfo* f = fieldOf(index.column());
    if (role != Qt::EditRole || !f || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    // An empty optional means the text is no value of this field; the dataset has not been touched
    // yet.
    const std::optional<db::Value> v = valueFromText(text, *f);
    if (!v) {
        showMessage(notAValueText(text));
        return false;
    }
    db::DataSet* ds = dataSet();
    // f points to something obtained from the dataset, so the name is copied before the calls that
    // change the dataset's state.
    const QString field = f->name;
    try {
        // recNo() counts from 0 like the model's rows: a cell in row 2 needs recNo() 2.
        if (ds->recNo() != index.row())
            ds->moveTo(index.row());
        // Only Browse needs edit(); a row already being changed just takes the value.
        if (ds->state() == db::DataSetState::Browse)
            ds->edit();
        ds->setValue(field, *v);
    } catch (const db::Error& e) {
        error(e.text());
        return false;
    }
    return true;
}

void DataSetModel::dataEvent(db::DataSetEvent event, const QString&)
{
    switch (event) {
    case db::DataSetEvent::Opened:
    case db::DataSetEvent::Closed:
    case db::DataSetEvent::RowChanged:
        // The event does not say which rows changed, so an empty reset makes the views read them
        // all again.
        beginResetModel();
        endResetModel();
        if (onScrolled)
            onScrolled();
        break;
    case db::DataSetEvent::FieldChanged:
    case db::DataSetEvent::StateChanged: {
        const int row = dataSet() ? dataSet()->recNo() : -1;
        // recNo() can lie outside the rows, for instance with no dataset, where row is -1.
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        break;
    }
    case db::DataSetEvent::Scrolled:
        if (onScrolled)
            onScrolled();
        break;
    case db::DataSetEvent::Destroyed: // the data source turns it into Closed
        break;
    }
}

void DataSetModel::dataSetReplaced()
{
    // The source already holds the new dataset when it calls this.
    beginResetModel();
    endResetModel();
}

void DataSetModel::dataSourceDestroyed()
{
    beginResetModel();
    // No removeClient() here: the source is in its destructor and has already emptied its client
    // list.
    source_ = nullptr;
    endResetModel();
}

} // namespace forms
