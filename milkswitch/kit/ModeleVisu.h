#pragma once
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/GridColumn.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;

namespace db
{
class DataSet;
}

namespace forms
{
class DBGrid;
class DataSource;
class MainFrame;
} // namespace forms

// The list window template of milkswitch: an MDI child with a read-only grid, its actions in
// a "Selection" menu and a pop-up menu, and the operations each list overrides.
namespace milkswitch
{

class TNombreCurrency;

enum class TFormMode { fmNone, fmReadOnly, fmModifyOnly, fmReadWrite };
enum TVisuOption : unsigned { voSelectionner = 1, voTrier = 2, voAtteindre = 4 };

class TfrmModeleVisu : public QWidget
{
public:
    explicit TfrmModeleVisu(QWidget* parent = nullptr);
    ~TfrmModeleVisu() override;

    TFormMode FormMode() const { return formMode_; }
    // Whatever the mode, of the template's actions only "Modifier" (and the separator after
    // it) stays visible; the actions a list adds keep theirs.
    void SetFormMode(TFormMode mode);
    unsigned VisuOptions() const { return visuOptions_; }
    void SetVisuOptions(unsigned options);
    int ColumnToResize = -1;

    // The first column of the grid's current row; -1 when the grid's dataset is closed or
    // empty.
    int CleCourante() const;
    // Stands on the first row whose first column is `key`, else on the first row.
    void Positionne(int key);
    // Rafraichit under the hourglass cursor.
    void Rafraichir();

    // The operations of the actions; empty here.
    virtual void Ajoute() { }
    virtual void Supprime() { }
    virtual void Modifie() { }
    virtual void Visualise() { }
    virtual void Imprime() { }
    virtual void Apercu() { }
    virtual void Rafraichit() { }

    void ActionModifierExecute();

    QWidget* pnSelection = nullptr;
    QComboBox* cbSelection = nullptr;
    QComboBox* cbSearch = nullptr;
    QComboBox* cbTri = nullptr;
    QLineEdit* edAtteindre = nullptr;
    QPlainTextEdit* mSelAvancee = nullptr;
    forms::DBGrid* DBGrid_VisuListe = nullptr;
    QWidget* pnTotal = nullptr;
    TNombreCurrency* nbcTotal = nullptr;
    QMenu* MainMenu = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* ActionAjouter = nullptr;
    QAction* ActionModifier = nullptr;
    QAction* ActionSupprimer = nullptr;
    QAction* ActionSeparateur1 = nullptr;
    QAction* ActionVisualiser = nullptr;
    QAction* ActionSeparateur2 = nullptr;
    QAction* ActionImprimer = nullptr;
    QAction* ActionSeparateur3 = nullptr;
    QAction* ActionActualiser = nullptr;

protected:
    // Shows the dataset in the grid with these columns (the first one the row's key).
    void setGrid(db::DataSet& dataSet, const std::vector<forms::GridColumn>& columns);
    // Adds an action after the template's ones, in the menu and the pop-up menu.
    void addAction(QAction* action);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumnToResize();

    TFormMode formMode_ = TFormMode::fmNone;
    unsigned visuOptions_ = 0;
    std::unique_ptr<forms::DataSource> dsGrilleVisu_;
};

// Opens the list window of class T in the main window, or brings forward the one already
// open there; sets its caption, mode and options.
template <typename T>
T* OuvreFenetreVisu(forms::MainFrame& main, const QString& caption, TFormMode mode,
    unsigned options, std::function<T*()> create);

// The untyped part of the opener: the open child for which `isOfClass` holds, brought
// forward; nullptr when there is none.
TfrmModeleVisu* openListWindow(
    forms::MainFrame& main, const std::function<bool(TfrmModeleVisu*)>& isOfClass);
// The window's menu on the main window's menu bar, before its last menu, shown while the
// window's frame is the active child.
void mergeMenu(forms::MainFrame& main, QMdiSubWindow* sub, QMenu* menu);
// Shows a new list window as a child of the main window.
void showListWindow(forms::MainFrame& main, TfrmModeleVisu* window, const QString& caption,
    TFormMode mode, unsigned options);

template <typename T>
T* OuvreFenetreVisu(forms::MainFrame& main, const QString& caption, TFormMode mode,
    unsigned options, std::function<T*()> create)
{
    if (auto* open
        = openListWindow(main, [](TfrmModeleVisu* w) { return dynamic_cast<T*>(w) != nullptr; }))
        return static_cast<T*>(open);
    T* window = create();
    showListWindow(main, window, caption, mode, options);
    return window;
}

} // namespace milkswitch
