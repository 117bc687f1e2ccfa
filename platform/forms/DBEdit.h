#pragma once
#include <QLineEdit>

#include "platform/forms/FieldLink.h"

namespace forms
{

// A line edit showing a field of the current row (numbers with the field's display format).
// What the user types goes into the field at once (a browsing dataset goes into edit);
// a text that is no value of the field (typed, pasted or set by the program) is kept on
// screen and refused with a message when the edit is left (fieldProblem) and by
// Form::fieldsValid(). Text columns limit the length typed.
class DBEdit : public QLineEdit
{
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }
    // The text is no value of the field.
    bool invalid() const;
    // The text is the field's value as the edit showed it.
    bool showsField() const { return text() == shown_; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    // Tab does not leave a wrong text: the edit keeps the focus (refuseLeaving).
    bool focusNextPrevChild(bool next) override;

private:
    void refresh();
    void edited(const QString& text);

    FieldLink link_;
    QString shown_;
};

} // namespace forms
