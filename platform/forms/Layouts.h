#pragma once

class QPushButton;
class QRect;
class QTableView;
class QTreeView;
class QTabWidget;
class QWidget;

namespace forms
{

// Sizes that keep texts whole, whatever the font.

// The button keeps the style's button margin clear on each side of its text.
void keepTextClear(QPushButton* button);
// Every tab shows its whole title: the window grows rather than the tabs scroll.
void showWholeTabs(QTabWidget* tabs);
// Each line edit under the container that takes a set length shows that many characters, up
// to kFieldChars; taken now and again each time the container shows (a bound field learns its
// length when its dataset opens).
inline constexpr int kFieldChars = 20;
void widenFields(QWidget* container);
// The grid is at least as wide as its visible columns, as they are sized now.
void showAllColumns(QTableView* grid);
// The list's columns take the width of their contents and titles, and the list is at least as
// wide as them.
void showAllColumns(QTreeView* list);
// The grid is at least as tall as its heading and its rows as they are now, with room for a
// horizontal scroll bar.
void showAllRows(QTableView* grid);
// The window is sized to show the whole grid (its columns and rows as they are now) as far
// as its opening area allows; the grid scrolls past that.
void openToShowAll(QWidget* window, QTableView* grid);

// Where a window may open: the visible part of the MDI area for a child of the main window,
// else the available area of the window's screen (without the task bars).
QRect openingArea(const QWidget* window);
// A window larger than its opening area is brought down to it and moved inside it. Where what
// its layout needs is larger than the area (a small screen), its content first goes into a
// scroll area (kWindowScroll) that keeps the content's size, its foot row of buttons under the
// area: nothing runs out of the screen and no line runs over another.
inline constexpr const char* kWindowScroll = "windowScroll";
void fitInsideScreen(QWidget* window);

} // namespace forms
