#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/db/Value.h"
#include "platform/forms/KeyFilter.h"

namespace forms
{

// One column of a grid.
struct GridColumn {
    GridColumn() = default;
    explicit GridColumn(const QString& field, const QString& title = {}, int width = 0)
        : field(field)
        , title(title)
        , width(width)
    {
    }

    QString field; // dataset grids: the field shown
    QString title; // empty: the field's display label, else its name
    int width = 0; // pixels; 0: as the grid sizes it
    std::optional<Qt::Alignment> alignment; // default: numbers right, the rest left
    bool visible = true;
    bool readOnly = false;
    // A check-mark column: ticked when the field holds checkedValue.
    bool checkMark = false;
    db::Value checkedValue = QStringLiteral("O");
    // A drop-down cell: the values offered.
    QStringList pickList;
    // Editable grids: what a typed key does, and the characters a cell holds (0: no limit).
    KeyRule keyRule;
    int maxLength = 0;
    QColor color; // text colour; invalid: the grid's
    bool bold = false;
    bool italic = false;
};

} // namespace forms
