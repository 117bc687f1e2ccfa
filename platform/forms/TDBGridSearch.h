#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "platform/forms/DBGrid.h"

namespace forms
{

// Search as you type on a grid: Execute() opens a pop-up edit under the grid (above it, or at
// the bottom of the screen, when there is no room), and the grid's dataset follows each
// keystroke to the first row whose field begins with the text typed. Enter keeps that row,
// Escape goes back to the row of the start.
//
// The field searched is DataField when the dataset has it, else the grid's selected column.
// The hot key (a Qt key code, F3 at creation) pressed in the grid opens the pop-up; the grid
// still receives the key. A key code with modifier bits never matches, and 1 matches no key
// at all (the pop-up then opens only from the form's buttons).
class TDBGridSearch : public QObject
{
public:
    explicit TDBGridSearch(QObject* parent = nullptr);
    ~TDBGridSearch() override;

    bool CaseInsensitive() const { return caseInsensitive_; }
    void setCaseInsensitive(bool on) { caseInsensitive_ = on; }
    QString DataField() const { return dataField_; }
    void setDataField(const QString& field) { dataField_ = field; }
    forms::DBGrid* DBGrid() const { return grid_; }
    void setDBGrid(forms::DBGrid* grid);
    int HotKey() const { return hotKey_; }
    void setHotKey(int key) { hotKey_ = key; }

    // Opens the pop-up when the grid's dataset is open and a field can be searched; returns
    // whether the pop-up was shown.
    bool Execute();

    // Where the pop-up goes: P the grid's bottom-left corner, Q its top-left corner, in screen
    // coordinates.
    static QPoint popupPosition(
        QPoint bottomLeft, QPoint topLeft, int popupHeight, int screenHeight);
    // The pop-up's width for the searched field's column (50 without one, and at least 50).
    static int popupWidth(const forms::DBGrid& grid, const QString& field);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool caseInsensitive_ = false;
    QString dataField_;
    QPointer<forms::DBGrid> grid_;
    int hotKey_ = Qt::Key_F3;
};

} // namespace forms
