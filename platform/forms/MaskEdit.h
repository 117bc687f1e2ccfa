#pragma once
#include <QLineEdit>
#include <QString>

namespace forms
{

// Edit masks as the dialogs write them (Delphi notation), for instance the date mask
// "!99/99/00;1;_": "0" a required digit, "9" an optional digit, "L"/"l" a letter, "A"/"a" a
// letter or digit, "C"/"c" any character (upper case: required), "#" a digit or sign, ">" and
// "<" upper and lower case, "<>" no case change, "\" a literal, "_" a blank; after ";" the
// literal flag and the blank character. Qt's mask letters mean other things ("9" is required
// there): qtInputMask() translates.
QString qtInputMask(const QString& delphiMask);

// The date fields: day, month and a two-digit year with their separators.
inline const QString kDateMask = QStringLiteral("!99/99/00;1;_");
// Telephone and fax numbers: five pairs of digits separated by blanks.
inline const QString kTelephoneMask = QStringLiteral("00 00 00 00 00;1;_");

// A line edit with a Delphi edit mask.
class MaskEdit : public QLineEdit
{
public:
    explicit MaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& delphiMask);
    QString editMask() const { return editMask_; }
    // The text with its literals, each position not typed being a blank: "  /  /  " for an
    // empty date field.
    QString maskedText() const;
    // Every position of the mask is blank.
    bool isBlank() const;

private:
    QString editMask_;
    QString blankDisplay_;
};

} // namespace forms
