#pragma once
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace forms
{

class Form;

// A push button with its object name.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text);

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
