#pragma once
#include <QMainWindow>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace forms
{

// The main window of a program: the modeless child windows in an MDI area (objectName
// "mdiArea"), and a status bar whose first panel ("pnlHint") shows the hint of the menu item
// or tool button under the mouse (its status tip).
class MainFrame : public QMainWindow
{
public:
    explicit MainFrame(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }
    QLabel* hintPanel() const { return hint_; }
    // Adds a panel after the hint panel.
    void addStatusPanel(QWidget* panel);

    // Shows a modeless child window in the MDI area; the child is deleted when it closes.
    QMdiSubWindow* addChild(QWidget* child);
    int childCount() const;

    // The Fenêtre menu: cascade, tile, close the active child (nothing without children),
    // close every child one by one, the last first, letting pending events run after each.
    void cascade();
    void tile();
    void closeActive();
    void closeAll();

protected:
    bool event(QEvent* event) override;

private:
    QMdiArea* mdi_;
    QLabel* hint_;
};

} // namespace forms
