#pragma once
#include <QLineEdit>

// A numeric edit of milkswitch: "-", digits and "." only, at most DecimalCount decimals, the
// number shown in fixed notation when the edit has not the focus.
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

private:
    void showValue(double value);
    int decimalCount_ = 0;
};

// The text of a number with `decimals` decimals, "." as separator ("%15.*f" trimmed).
QString fixedText(double value, int decimals);

} // namespace milkswitch
