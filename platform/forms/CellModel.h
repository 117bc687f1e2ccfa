#pragma once
#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>

#include <vector>

namespace forms
{

// The cells of an editable grid that is not bound to a dataset: texts by row and column,
// column headings, row labels, read-only cells. Qt's 0-based indices (EditGrid turns them
// into the 1-based numbers the dialogs use).
class CellModel : public QAbstractTableModel
{
public:
    explicit CellModel(QObject* parent = nullptr);

    void setColumnCount(int count);
    void setRowCount(int count);
    void setHeadings(const QStringList& headings);
    void setHeading(int column, const QString& heading);
    void setRowLabels(const QStringList& labels);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    void setCellReadOnly(int row, int column, bool readOnly);
    bool cellReadOnly(int row, int column) const;
    void setColumnReadOnly(int column, bool readOnly);
    bool columnReadOnly(int column) const;
    void setAlignment(int column, Qt::Alignment alignment);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    int columns_ = 0;
    std::vector<QStringList> rows_;
    QStringList headings_;
    QStringList rowLabels_;
    QSet<quint64> readOnlyCells_;
    QSet<int> readOnlyColumns_;
    std::vector<Qt::Alignment> alignments_;
};

} // namespace forms
