#pragma once
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QWidget;

namespace forms
{

class Form;

// Named controls of the dialogs: buttons, the OK / Annuler / Aide row, grid pop-up menus.

// A push button with its object name.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text);

// A row of named buttons (object name, caption) in the order given, none of which takes
// Enter for itself (the form's default button does): the foot row of the list and viewer
// windows. The caller places the row.
struct NamedButtons {
    QHBoxLayout* layout = nullptr;
    std::vector<QPushButton*> buttons;
};
NamedButtons buttonRow(
    QWidget* parent, std::initializer_list<std::pair<const char*, QString>> buttons);

// The pop-up menu (object name `name`, owned by `parent`) that a right click on the cells of
// `grid` opens where the mouse stands.
QMenu* gridPopupMenu(QWidget* parent, QAbstractScrollArea* grid, const char* name);
// An action added to `menu`, with its object name.
QAction* namedAction(QMenu* menu, const char* name, const QString& text);

// The object names and the OK caption of a dialog's foot row; a null name leaves that button
// out.
struct ButtonRowNames {
    const char* ok = "btnOK";
    const char* cancel = "btnAnnuler";
    const char* help = "btnAide";
    QString okText = QStringLiteral("OK");
};

struct ButtonRow {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
    QHBoxLayout* layout = nullptr;
};

// The OK / Annuler / Aide row at the foot of `form`: the named buttons, right-aligned in a new
// row that the caller places. OK becomes the form's default button (Enter), Annuler its
// cancel button (Escape).
ButtonRow okCancelHelpRow(Form* form, const ButtonRowNames& names = {});

} // namespace forms
