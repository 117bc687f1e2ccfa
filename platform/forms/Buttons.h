#pragma once
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QAction;
class QDialog;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace forms
{

class Form;

// Named controls of the dialogs: buttons, the OK / Annuler / Aide row, grid pop-up menus.

// A push button with its object name, as wide as its whole caption needs (keepTextClear).
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text);

// A row of named buttons (object name, caption) in the order given, none of which takes
// Enter for itself (the form's default button does): the foot row of the list and viewer
// windows. The caller places the row.
struct NamedButtons {
    QHBoxLayout* layout = nullptr;
    std::vector<QPushButton*> buttons;
};
NamedButtons buttonRow(
    QWidget* parent, const std::vector<std::pair<const char*, QString>>& buttons);

// One button of a list window's column: the window's member that keeps it, its object name
// and its caption.
struct ColumnButton {
    QPushButton** button;
    const char* name;
    QString text;
};

// The column of named buttons at the side of the list windows (Ajouter, Modifier, Supprimer,
// Fermer, Aide...), top down in the order given, with a stretch below them that keeps them at
// the top. None is made the default button: the window names its own (setDefaultButton) when
// Enter opens the current row. What stands above the buttons (a group of options) goes in with
// insertWidget(0, ...). The caller places the column.
QVBoxLayout* buttonColumn(QWidget* parent, const std::vector<ColumnButton>& buttons);

// The pop-up menu (object name `name`, owned by `parent`) that a right click on the cells of
// `grid` opens where the mouse stands.
QMenu* gridPopupMenu(QWidget* parent, QAbstractScrollArea* grid, const char* name);
// An action added to `menu`, with its object name.
QAction* namedAction(QMenu* menu, const char* name, const QString& text);

// One of the standard buttons of a dialog's foot row: the dialog's member that keeps it, its
// object name and its caption. A button whose member is not given is left out; a name or a
// caption not given is the standard one (btnOK "OK", btnAnnuler "Annuler", btnAide "Aide").
struct RowButton {
    QPushButton** button = nullptr;
    const char* name = nullptr;
    QString text = {};
};
struct RowButtons {
    RowButton ok = {};
    RowButton cancel = {};
    RowButton help = {};
};

// A button of a dialog's own beside OK / Annuler / Aide ("OK + Suivant", "&PAA", "&Fermer"...):
// the dialog's member that keeps it, its object name and its caption, placed just before the
// standard button `before` (at the end of the row when that one is left out). Several before
// the same button keep the order given.
enum class Before { Ok, Cancel, Help };
struct ExtraButton {
    QPushButton** button;
    const char* name;
    QString text;
    Before before = Before::Ok;
};

// The OK / Annuler / Aide row at the foot of `form`: makes the named buttons with the extra
// ones into the members given, right-aligned in a new row that the caller places. OK becomes
// the form's default button (Enter), Annuler its cancel button (Escape).
QHBoxLayout* okCancelHelpRow(
    Form* form, const RowButtons& buttons, std::initializer_list<ExtraButton> extras = {});
// The same row on a window that is no Form (the administration's child windows, or a page of
// a form): neither Enter nor Escape is given to its buttons.
QHBoxLayout* okCancelHelpRow(
    QWidget* parent, const RowButtons& buttons, std::initializer_list<ExtraButton> extras = {});
// The same row on a plain dialog (no Form, no handler of its own behind the buttons): OK is
// the default button and accepts the dialog, Annuler rejects it.
QHBoxLayout* okCancelRow(QDialog* dialog, const RowButtons& buttons);

} // namespace forms
