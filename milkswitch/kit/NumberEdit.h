#pragma once
#include <QLineEdit>

// A numeric edit of milkswitch: "-", digits and "." only, at most DecimalCount decimals, the
// number shown in fixed notation when the edit has not the focus. "." is the decimal
// separator of the whole run; a comma typed, pasted or dropped (the workstation's separator)
// goes in as ".". A text pasted or dropped that is no number even so ("1,0a") is refused,
// quoted whole, with the message that says so, the edit unchanged.
namespace milkswitch
{

class TNumberEdit : public QLineEdit
{
public:
    explicit TNumberEdit(QWidget* parent = nullptr, int decimalCount = 0);

    int DecimalCount() const { return decimalCount_; }
    void setDecimalCount(int count);
    // The text as a number: "-" or a text that is no number gives 0.
    double Value() const;
    void setValue(double value);

    // Whether typing `c` with the current text, caret and selection is allowed.
    bool accepts(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showValue(double value);
    void textEditedChange(const QString& text);
    // What a paste or a drop put into `before` to make `text`.
    QString insertedText(const QString& before, const QString& text) const;
    int decimalCount_ = 0;
    bool typing_ = false;
    QString dropped_; // the text being dropped
    QString current_; // the text, and the one before its last change
    QString previous_;
};

// A character as milkswitch's numbers hold it: a comma, the workstation's decimal separator,
// is ".".
QChar decimalPoint(QChar c);

// Whether `text` is a number being typed with "." as its separator ("", "-", "12.", "-.5").
bool isNumberBeingTyped(const QString& text);

// The text of a number with `decimals` decimals, "." as separator ("%15.*f" trimmed).
QString fixedText(double value, int decimals);

// The rule of the decimal separator shared by the numeric edits: typing `c` (a digit or
// ".") in `edit` is refused when it would make a second separator (unless the selection
// holds the one there) or a decimal beyond `decimals`.
bool separatorRuleAccepts(const QLineEdit& edit, QChar c, int decimals);

// A right-aligned numeric edit whose subclasses say which characters it takes; with Signe
// a "-" is taken as the first character only.
class TNombreEditNew : public QLineEdit
{
public:
    explicit TNombreEditNew(QWidget* parent = nullptr);
    bool Signe = true;

protected:
    // Whether a printable character other than the sign may be typed; all in this class.
    virtual bool keyAccepted(QChar) const { return true; }
    void keyPressEvent(QKeyEvent* event) override;
};

// An amount: digits and "." (a comma typed goes in as ".") with at most Decimales decimals,
// shown with its thousands separated when the edit has not the focus ("1 234.50", a no-break
// space between groups).
class TNombreCurrency : public TNombreEditNew
{
public:
    explicit TNombreCurrency(QWidget* parent = nullptr, int decimales = 2);

    int Decimales() const { return decimales_; }
    // The text as an amount: only its digits, ",", "-" and "." count, a comma as "."; "-", a
    // blank text or a text that is no number give 0.
    double Valeur() const;
    void setValeur(double valeur);

    // The amount as shown outside editing.
    static QString groupedText(double valeur, int decimales);

protected:
    bool keyAccepted(QChar c) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int decimales_;
};

} // namespace milkswitch
