/*
 * Decides whether the text of a field may stand, and finds the name of a field for messages.
 * fieldProblem chooses the test by the kind of edit (date, mask, bound field, then key rule), and
 * refuseLeaving shows its answer and takes the focus back. unstorableText is a separate pass over
 * a whole window for characters outside Windows-1252, and names the field it finds through
 * fieldCaption. Disabled and read-only fields pass both kinds of check.
 */
#include "platform/forms/FieldCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "platform/core/Win1252.h"
#include "platform/forms/DBDateEdit.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"

namespace forms
{
namespace
{

// Turns "&Nom :" into "Nom": the last trim is needed because a space may stand before the colon.
QString cleanCaption(QString text)
{
    text.remove(u'&');
    text = text.trimmed();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The caption in the layout that holds `field`: its label in a form layout, the label just
// before it in a grid row, the label just above it in a column.
QString captionInLayout(const QWidget* field)
{
    const QWidget* parent = field->parentWidget();
    if (!parent)
        return {};
    // The search is recursive, so nested layouts are covered too; the first layout that yields a
    // label wins.
    for (const QLayout* layout : parent->findChildren<QLayout*>()) {
        if (const auto* form = qobject_cast<const QFormLayout*>(layout)) {
            if (const auto* label
                = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(field))))
                return label->text();
        }
        // A label just above the field in a column of controls.
        if (const auto* box = qobject_cast<const QBoxLayout*>(layout);
            box && (box->direction() == QBoxLayout::TopToBottom)) {
            // indexOf gives -1 when the field is not in this box and 0 when it comes first;
            // neither has an item before it. A field at 3 looks at item 2 only.
            const int at = box->indexOf(field);
            const QLayoutItem* before = at > 0 ? box->itemAt(at - 1) : nullptr;
            if (const auto* label = before ? qobject_cast<QLabel*>(before->widget()) : nullptr)
                return label->text();
        }
        const auto* grid = qobject_cast<const QGridLayout*>(layout);
        // Here -1 means either that the layout is no grid or that the grid does not hold the field
        // directly.
        const int index = grid ? grid->indexOf(field) : -1;
        if (index < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // Walks left from the nearest cell, passing over empty cells and other controls: a field
        // in column 3 tries 2, 1, then 0.
        for (int c = column - 1; c >= 0; --c) {
            const QLayoutItem* item = grid->itemAtPosition(row, c);
            if (const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
                return label->text();
        }
    }
    return {};
}

// An editable list needs no case of its own: its inner line edit is a child widget, which
// unstorableText visits as well.
std::optional<char32_t> unstorableIn(const QWidget* w)
{
    if (!w->isEnabled())
        return std::nullopt;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->isReadOnly() ? std::nullopt : core::firstNotInWin1252(edit->text());
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->isReadOnly() ? std::nullopt : core::firstNotInWin1252(memo->toPlainText());
    if (const auto* memo = qobject_cast<const QTextEdit*>(w))
        return memo->isReadOnly() ? std::nullopt : core::firstNotInWin1252(memo->toPlainText());
    return std::nullopt;
}

} // namespace

std::optional<QString> fieldProblem(const QLineEdit* edit)
{
    if (!edit->isEnabled() || edit->isReadOnly())
        return std::nullopt;
    // This branch returns in every case, so a date field never reaches the mask, binding or key
    // rule tests below.
    if (const auto* date = dynamic_cast<const DateEdit*>(edit)) {
        if (date->isBlank() || date->date())
            return std::nullopt;
        if (dynamic_cast<const DBDateEdit*>(edit))
            return QStringLiteral("Date erronée");
        return notAValueText(date->maskedText());
    }
    // With an empty mask the edit falls through and is judged by the tests below.
    if (const auto* masked = dynamic_cast<const MaskEdit*>(edit);
        masked && !masked->inputMask().isEmpty()) {
        if (masked->isBlank() || masked->hasAcceptableInput())
            return std::nullopt;
        return notAValueText(masked->maskedText());
    }
    // A bound edit that is neither invalid nor still showing its field goes on to the key rule.
    if (const auto* bound = dynamic_cast<const DBEdit*>(edit)) {
        if (bound->invalid())
            return notAValueText(edit->text());
        if (bound->showsField())
            return std::nullopt;
    }
    if (valueRuleRefuses(edit))
        return notAValueText(edit->text());
    return std::nullopt;
}

bool refuseLeaving(QLineEdit* edit)
{
    const std::optional<QString> problem = fieldProblem(edit);
    if (!problem)
        return false;
    // The field may be destroyed while the message is up; the pointer is then null and the focus
    // is left alone, but the result is still true.
    const QPointer<QLineEdit> kept(edit);
    showMessage(*problem);
    if (kept) {
        kept->setFocus(Qt::OtherFocusReason);
        kept->selectAll();
    }
    return true;
}

bool valueRuleRefuses(const QLineEdit* edit)
{
    // Tested again here because this function can be called without going through fieldProblem.
    if (!edit->isEnabled() || edit->isReadOnly())
        return false;
    if (const auto* bound = dynamic_cast<const DBEdit*>(edit); bound && bound->showsField())
        return false;
    const KeyFilter* filter = KeyFilter::of(edit);
    // An edit without a filter has no rule, so nothing is refused.
    return filter && !filter->acceptsWholeText(edit->text());
}

bool checkedOnLeaving(const QFocusEvent* event)
{
    if (event->reason() != Qt::MouseFocusReason)
        return true;
    // Qt sets the new focus widget before it sends FocusOut to the old one, so this is the control
    // just clicked. When there is none the cast gives null and the field is checked.
    const QWidget* next = QApplication::focusWidget();
    return !qobject_cast<const QAbstractButton*>(next);
}

QString fieldCaption(const QWidget* field)
{
    // A line edit of an editable list is named as the list.
    if (const auto* box = qobject_cast<const QComboBox*>(field->parentWidget());
        box && box->lineEdit() == field)
        field = box;
    const QWidget* window = field->window();
    // A buddy is looked for in the whole window and wins over any label found by position.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == field)
            return cleanCaption(label->text());
    }
    const QString inLayout = cleanCaption(captionInLayout(field));
    // A label holding only ":" cleans to nothing and also falls back to the object name.
    return inLayout.isEmpty() ? field->objectName() : inLayout;
}

std::optional<QString> unstorableText(const QWidget& window, QWidget** focus)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (const std::optional<char32_t> c = unstorableIn(w)) {
            // The caller's pointer is written only when a character is found, and otherwise keeps
            // its value.
            if (focus)
                *focus = w;
            return notStorableText(*c, fieldCaption(w));
        }
    }
    return std::nullopt;
}

} // namespace forms
