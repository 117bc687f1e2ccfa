#pragma once
#include <QString>

#include <optional>

class QFocusEvent;
class QLineEdit;
class QWidget;

// The checks of a field's whole text, however it got there (typed, pasted, dropped, set by
// the program), run when the field is left and by Form::fieldsValid() before a save.
namespace forms
{

// What is wrong with the text of an edit, as the message to show; nothing when the text is
// right. A date field needs a date or blanks, a masked field all its required positions or
// none, a data-aware edit a value of its field (its text as it showed the field is right),
// an edit with a value rule (numericKeys) a text its keys could have typed. A disabled or
// read-only edit is never wrong.
std::optional<QString> fieldProblem(const QLineEdit* edit);

// Leaving a field whose text is wrong (fieldProblem): the message says why, and the field
// keeps the focus with its whole text selected, for the next key to replace it. Returns
// whether the field refused to be left; nothing happens when its text is right.
bool refuseLeaving(QLineEdit* edit);

// Whether the value rule of an edit (numericKeys) refuses its whole text: a number longer
// than the rule or the field takes, or a character its keys could not have typed. Such a
// field is refused when it is left, before any rule of its window runs on what it holds.
bool valueRuleRefuses(const QLineEdit* edit);

// Whether the field that this focus event leaves checks its text: not when the mouse took the
// focus to a button of its window, whose own action checks the fields (OK) or leaves them
// (Annuler), so that one click shows one message.
bool checkedOnLeaving(const QFocusEvent* event);

// The caption of a field: the label that names it (a label whose buddy it is, its label in a
// form layout, the label just before it in its grid row or just above it in a column), else
// its object name.
QString fieldCaption(const QWidget* field);

// The message about the first character of a text field of `window` (line edits, editable
// lists, memos) that the databases cannot hold; nothing when every text can be saved.
// `focus` receives that field.
std::optional<QString> unstorableText(const QWidget& window, QWidget** focus = nullptr);

} // namespace forms
