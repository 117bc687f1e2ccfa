#pragma once
#include <QChar>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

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
// give, caret and selection included: a second separator, a decimal beyond maxDecimals or an
// integer digit beyond maxIntegerDigits is refused.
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

// Applies a key rule to an edit (the edit owns the filter). Several rules may be installed:
// each judges what the previous one let through.
class KeyFilter : public QObject
{
public:
    KeyFilter(QLineEdit* edit, KeyRule rule);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    KeyRule rule_;
    bool forwarding_ = false;
};

void installKeyRule(QLineEdit* edit, KeyRule rule);

// Every letter typed or pasted becomes upper case.
void setUpperCase(QLineEdit* edit);

} // namespace forms
