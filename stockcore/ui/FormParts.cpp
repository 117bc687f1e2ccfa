/*
 * Makes named labels, buttons and data-bound controls, and attaches rules to widget events. The
 * builders give the new control to its parent and return it for placing in a layout; addRows does
 * that placing for pairs of caption and control. The two event functions share EventRule, an event
 * filter that lives as long as its widget.
 */
#include "stockcore/ui/FormParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DBText.h"
#include "platform/forms/Handler.h"

namespace stock
{
namespace
{

// Runs a rule when its widget receives one kind of event; the widget still handles it.
class EventRule : public QObject
{
public:
    // Being a child of `widget`, the rule is deleted with it, so the creator keeps no pointer.
    EventRule(QWidget* widget, QEvent::Type type, std::function<void()> rule)
        : QObject(widget)
        , type_(type)
        , rule_(std::move(rule))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            forms::runHandler(rule_);
        // Returning true here would keep the event from the widget.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> rule_;
};

} // namespace

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

forms::DBEdit* boundEdit(
    QWidget* parent, const char* name, forms::DataSource* source, const char* field)
{
    auto* e = new forms::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataSource(source);
    e->setDataField(QString::fromLatin1(field));
    return e;
}

forms::DBText* boundText(
    QWidget* parent, const char* name, forms::DataSource* source, const char* field)
{
    auto* t = new forms::DBText(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setDataSource(source);
    t->setDataField(QString::fromLatin1(field));
    return t;
}

// `key` serves twice, as the field written and as the field matched in the list, so both datasets
// must name it alike.
forms::DBLookupComboBox* boundLookup(QWidget* parent, const char* name, forms::DataSource* source,
    const char* key, forms::DataSource* list, const char* shown, bool allowEmpty)
{
    auto* box = new forms::DBLookupComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDataSource(source);
    box->setDataField(QString::fromLatin1(key));
    box->setListSource(list);
    box->setKeyField(QString::fromLatin1(key));
    box->setListField(QString::fromLatin1(shown));
    box->setAllowEmpty(allowEmpty);
    return box;
}

// `row` is moved on for the caller: three pairs from row 2 fill rows 2 to 4 and leave it at 5.
void addRows(
    QGridLayout* grid, int& row, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    for (const auto& [caption, control] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), grid->parentWidget()), row, 0);
        grid->addWidget(control, row++, 1);
    }
}

void onFocusOut(QWidget* widget, std::function<void()> rule)
{
    // Each call adds a filter; earlier rules of the widget stay and run too.
    new EventRule(widget, QEvent::FocusOut, std::move(rule));
}

void onClick(QWidget* widget, std::function<void()> rule)
{
    // Only the event type is tested, so any mouse button runs the rule.
    new EventRule(widget, QEvent::MouseButtonRelease, std::move(rule));
}

} // namespace stock
