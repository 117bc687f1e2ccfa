#pragma once
#include <QChar>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QPoint;

namespace forms
{

// A character typed into an edit, with what the edit holds at that moment.
struct KeyContext {
    QString text;
    int cursor = 0;
    int selectionStart = -1; // -1: nothing selected
    int selectionLength = 0;
    QChar key;

    // The text the edit would hold with `c` typed in place of the selection or at the caret.
    QString after(QChar c) const;
    bool wholeTextSelected() const
    {
        return selectionStart == 0 && selectionLength == text.size() && !text.isEmpty();
    }
};

// What a filter does with a printable character: the character to insert (the same or
// another one), or nothing to refuse the key. Control characters (backspace) never reach it.
using KeyRule = std::function<std::optional<QChar>(const KeyContext&)>;

// The numeric filters of the dialogs: digits, one decimal separator ("," and "." both become
// the decimal comma), an optional leading minus sign. The rule judges the text the key would
// give, caret and selection included: a second separator or a misplaced sign is refused. A
// number too long (an integer digit beyond maxIntegerDigits, a decimal beyond maxDecimals,
// more characters than the field holds) is never cut: its digits go in, and the whole text is
// refused, quoted, when the field is left (fieldProblem) and by Form::fieldsValid().
struct NumericRule {
    int maxDecimals = 0; // 0: no separator at all (whole numbers)
    int maxIntegerDigits = -1; // -1: no limit
    bool allowSign = false;
};
KeyRule numericKeys(const NumericRule& rule);
// Digits only (whole numbers without sign).
KeyRule digitKeys();
// Everything but digits.
KeyRule noDigitKeys();

// The key rules of an edit, one filter per edit. Several rules may be installed: each
// judges what the previous one let through. A paste (Ctrl+V, Shift+Insert, the context
// menu, the middle button) or a drop goes through the same rules, its characters as if
// typed one after the other: the characters a rule changes are changed, those it refuses
// are dropped; but in a field of a value rule (numericKeys, digitKeys) a text with a
// refused character goes in as it is, to be refused as a whole with the message on leaving
// the field and by Form::fieldsValid(); a number pasted longer than the field takes is
// refused at once with that message, the field unchanged (a number typed too long goes in,
// to be refused whole on leaving). The grouping spaces of a pasted number are dropped.
class KeyFilter : public QObject
{
public:
    // The filter of an edit; nullptr when no rule was installed.
    static KeyFilter* of(const QLineEdit* edit);

    // The whole text is a value the rules accept (the grouping spaces of a number shown
    // aside), within the field's length; always true when no value rule is installed.
    bool acceptsWholeText(const QString& text) const;
    // The characters the field holds: the edit's length, also while the edit holds a longer
    // number typed into it.
    int fieldLength() const;
    bool judgesValue() const { return judgesValue_; }
    // The edit's owner checks its whole text when it is left (a grid's cell editor): the
    // filter does not.
    void leaveCheckToOwner() { checksOnLeaving_ = false; }
    // Inserts `text` at the caret, in place of the selection, through the rules.
    void insertFiltered(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void installKeyRule(QLineEdit* edit, KeyRule rule);
    explicit KeyFilter(QLineEdit* edit);
    // The character the rules make of `k.key`, or nothing when one refuses it.
    std::optional<QChar> judge(KeyContext k) const;
    bool typed(QKeyEvent* key);
    void showContextMenu(const QPoint& globalPos);
    bool dropped(QDropEvent* drop);
    // The edit takes a number longer than the field, keeping the field's length aside; it
    // takes that length back once its text fits again.
    void holdLongerNumber();
    void lengthBack();

    QLineEdit* edit_;
    std::vector<KeyRule> rules_;
    bool judgesValue_ = false;
    bool checksOnLeaving_ = true;
    bool forwarding_ = false;
    int ownLength_ = -1; // the field's length while the edit's is lifted; -1: not lifted
};

// Tab or Shift+Tab, the keys that leave a field for the next or the previous one.
bool leavingKey(const QKeyEvent* key);

// The "Paste" action of a line edit's standard context menu.
bool isPasteAction(const QAction* action);

// Adds a rule to the filter of an edit (the edit owns the filter).
void installKeyRule(QLineEdit* edit, KeyRule rule);

// Every letter typed or pasted becomes upper case.
void setUpperCase(QLineEdit* edit);

} // namespace forms
