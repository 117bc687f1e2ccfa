/*
 * Keeps a list of category choices in step with the combo's items, so that an item's index is also
 * the index of its choice. A typed key first passes the length limit in the event filter, then the
 * edited text is searched and completed from the item found. Leaving the field keeps a selection
 * only if the whole text equals an item. Picking, typing and leaving all end in the
 * selectionChanged callback, while filling the combo or showing a text does not call it.
 */
#include "milkswitch/CategoryCombo.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "milkswitch/kit/Tools.h"
#include "platform/forms/Handler.h"

namespace milkswitch
{

namespace
{

QString trimmedRight(const QString& s)
{
    int end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end);
}

} // namespace

CategoryCombo::CategoryCombo(QWidget* parent, const char* name, int maxTyped)
    : QComboBox(parent)
    , maxTyped_(maxTyped)
{
    setObjectName(QString::fromLatin1(name));
    setEditable(true);
    // Return would otherwise add the typed text as an item with no choice behind it, and the
    // indexes would no longer agree.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    // textEdited comes only from the user's edits, so the texts set by textTyped do not call it
    // again.
    forms::connectHandler(this, lineEdit(), &QLineEdit::textEdited, &CategoryCombo::textTyped);
    forms::connectHandler(this, this, qOverload<int>(&QComboBox::activated), [this] {
        if (selectionChanged)
            selectionChanged();
    });
}

QString CategoryCombo::itemTextOf(const QString& code, const QString& libelle, bool trimLabel)
{
    return trimmedRight(code) + QStringLiteral(" - ")
        + (trimLabel ? trimmedRight(libelle) : libelle);
}

void CategoryCombo::fill(const std::vector<CategoryChoice>& choices, bool trimLabel)
{
    clear();
    choices_ = choices;
    for (const CategoryChoice& c : choices_)
        addItem(itemTextOf(c.code, c.libelle, trimLabel));
    // With no choices this is index -1: nothing selected.
    setCurrentIndex(count() - 1);
}

// The pointer leads into choices_ and is good only until the next fill.
const CategoryChoice* CategoryCombo::selected() const
{
    const int i = currentIndex();
    return i >= 0 && i < int(choices_.size()) ? &choices_[size_t(i)] : nullptr;
}

void CategoryCombo::showText(const QString& text)
{
    setCurrentIndex(findText(text, Qt::MatchExactly));
    // Set after the index, because selecting -1 empties the edit field.
    setEditText(text);
}

void CategoryCombo::selectExact()
{
    const QString text = currentText();
    const int exact = findText(text, Qt::MatchExactly);
    if (exact != currentIndex() || exact < 0) {
        setCurrentIndex(exact);
        setEditText(text);
    }
    if (selectionChanged)
        selectionChanged();
}

void CategoryCombo::textTyped(const QString& typed)
{
    const QString upper = typed.toUpper();
    // "I" alone means the category I, not the first one beginning with I.
    const QString wanted = upper == QLatin1String("I") ? QStringLiteral("I -") : upper;
    const int found = ChercheDansCombo(*this, wanted, false);
    if (found < 0) {
        setCurrentIndex(-1);
        setEditText(upper);
        lineEdit()->setCursorPosition(int(upper.size()));
    } else {
        setCurrentIndex(found);
        const QString text = itemText(found);
        // The negative length selects backwards from the end. For "AB" typed and "AB1 - X" found,
        // setSelection(7, -5) leaves the cursor after "AB" and the rest selected, so the next key
        // replaces it.
        lineEdit()->setSelection(int(text.size()), int(upper.size()) - int(text.size()));
    }
    if (selectionChanged)
        selectionChanged();
}

// Selected characters do not count, as the key replaces them: with a limit of 3, "AB1 - X" with 5
// selected counts 2 and takes another key. Backspace and other unprintable keys pass.
bool CategoryCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && maxTyped_ > 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        const QLineEdit* e = lineEdit();
        if (t.size() == 1 && t.at(0).isPrint()
            && e->text().size() - e->selectedText().size() >= maxTyped_)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CategoryCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    selectExact();
}

} // namespace milkswitch
