/*
 * Gives the dialogs their common steps around a save, a date picker, a reread and a field exit,
 * and builds their small screen parts. Saves go through the platform's runSave or runTrialSave
 * with one way of telling failures. Afterwards a dataset is read again by ending its transaction
 * and opening it, and the saved row travels back to the opener as a bookmark that is taken once.
 * Field and click rules are event filters owned by their widget, and run inside the handler
 * boundary.
 */
#include "stockcore/ui/FormRoutines.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DBText.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/TfmCalendrier.h"

namespace stock
{
namespace
{

// Runs a rule when its widget receives one kind of event, inside the handler boundary; the
// widget still handles the event.
class EventRule : public QObject
{
public:
    // `widget` is also the parent, so the filter is deleted with it.
    EventRule(QWidget* widget, QEvent::Type type, std::function<void()> rule)
        : QObject(widget)
        , widget_(widget)
        , type_(type)
        , rule_(std::move(rule))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The tests below concern the focus alone; a rule on another event type goes straight to
        // runHandler.
        if (event->type() != type_)
            return false;
        // Another window taking the focus (a message box, the date picker) or a popup
        // leaves nothing.
        if (type_ == QEvent::FocusOut) {
            // The cast holds because Qt sends FocusOut as a QFocusEvent.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // A number its field refuses is refused alone: the window's rule never reads it.
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget_);
                edit && forms::valueRuleRefuses(edit))
                return false;
        }
        forms::runHandler(rule_);
        return false;
    }

private:
    // The parent again, kept as a QWidget for the QLineEdit test.
    QWidget* widget_;
    QEvent::Type type_;
    std::function<void()> rule_;
};

} // namespace

std::optional<QDate> pickDate(
    WorkingState& state, forms::DateEdit* field, const PickBounds& bounds, const QDate& whenEmpty)
{
    // With neither a date in the field nor a valid `whenEmpty`, the picker keeps the date it opens
    // on by itself.
    return pickDateOn(state, field, field->date().value_or(whenEmpty), bounds);
}

// Runs the picker modally and only returns the choice: `field` gives the position and is not
// written, so the caller sets the date. Any result other than mrOk gives nullopt.
std::optional<QDate> pickDateOn(
    WorkingState& state, forms::DateEdit* field, const QDate& opensOn, const PickBounds& bounds)
{
    TfmCalendrier picker(
        state, bounds.any ? TfmCalendrier::Bornes::Aucune : TfmCalendrier::Bornes::Defaut);
    // Measured from the field's top left corner: for a field 24 pixels high the picker goes 48
    // below its top, one field height under its lower edge.
    picker.move(field->mapToGlobal(QPoint(0, 2 * field->height())));
    if (bounds.days) {
        // A single valid side sets only that bound, so the one the picker chose for the other side
        // stays. With two invalid dates nothing changes.
        const auto& [first, last] = *bounds.days;
        if (first.isValid() && last.isValid())
            picker.Calend->setDateRange(first, last);
        else if (first.isValid())
            picker.Calend->setMinimumDate(first);
        else if (last.isValid())
            picker.Calend->setMaximumDate(last);
    }
    // Comes after the bounds, because QCalendarWidget holds the selected date within its range: a
    // date before the first day opens on the first day.
    if (opensOn.isValid())
        picker.Calend->setSelectedDate(opensOn);
    if (picker.showModal() != forms::mrOk)
        return std::nullopt;
    return picker.Calend->selectedDate();
}

namespace
{

// Only a null text, the default argument, takes G_003; an empty but non-null one is passed on as
// given.
forms::SaveFailureTeller plainTeller(const QString& failureText)
{
    return forms::tellPlainly(
        failureText.isNull() ? TexteMessage(QStringLiteral("G_003")) : failureText);
}

} // namespace

forms::SaveOutcome runStockSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const QString& failureText, int uniqueRetries)
{
    // `uniqueRetries` goes to runSave unchanged; the trial save below has no such setting.
    return forms::runSave(databases, write, plainTeller(failureText), uniqueRetries);
}

forms::SaveOutcome runStockTrialSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const QString& failureText)
{
    return forms::runTrialSave(databases, write, plainTeller(failureText));
}

void reopen(db::DataSet& dataSet)
{
    // The rollback drops whatever the family has not committed, so call this after the save has
    // committed. Without it the open would run in the old transaction.
    db::Transaction& family = dataSet.transaction();
    if (family.active())
        family.rollback();
    dataSet.open();
}

bool reopenShown(db::DataSet& dataSet)
{
    // When the family cannot be ended, && stops here and no opening is tried.
    return endFamilies({ &dataSet.transaction() }) && OuvreTable(dataSet);
}

bool openIfClosed(db::DataSet& dataSet)
{
    // An open dataset is left as it is, without a reread; use reopenShown to get fresh rows.
    return dataSet.active() || OuvreTable(dataSet);
}

// An empty `param` means a statement without parameters, and `value` is then ignored. A failed
// read throws to the caller.
QStringList readTexts(
    db::Database& database, const QString& sql, const QString& param, const db::Value& value)
{
    QStringList texts;
    db::readEachRow(database, sql,
        param.isEmpty() ? db::Query::Params {} : db::Query::Params { { param, value } },
        [&](const db::Query& q) { texts << q.field(0).toString(); });
    return texts;
}

std::optional<QStringList> readTextsShown(db::Database& database, const QString& sql,
    const QString& componentName, const QString& param, const db::Value& value)
{
    // nullopt means the read failed, while a read without rows gives an empty list. Rows read
    // before a failure are lost with the local list.
    try {
        return readTexts(database, sql, param, value);
    } catch (const std::exception&) {
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la table ") + componentName);
        return std::nullopt;
    }
}

bool anyRow(
    db::Transaction& transaction, const QString& sql, const QString& param, const db::Value& value)
{
    // Runs in the caller's transaction, not in a fresh read, so the answer takes in what that
    // transaction itself has written.
    db::Query q(transaction, sql);
    if (!param.isEmpty())
        q.setParam(param, value);
    q.open();
    const bool found = !q.eof();
    q.close();
    return found;
}

void fillPickLists(db::Database& database, QComboBox* byKey, const QString& byKeySql,
    QComboBox* byName, const QString& byNameSql)
{
    for (const auto& [box, sql] :
        { std::pair { byKey, byKeySql }, std::pair { byName, byNameSql } }) {
        box->clear();
        // `box = box` makes a real variable of the structured binding, which a C++17 lambda cannot
        // capture by name.
        db::readEachRow(database, sql, {}, [box = box](const db::Query& q) {
            // Column 0 is the key and column 1 the text, so a row (42, "Farine") shows "Farine"
            // and holds 42. findData later looks for that number.
            box->addItem(q.field(1).toString(), q.field(0).toInt64());
        });
        // Qt selects the first item added to an empty combo box, so the selection is taken off
        // after the filling.
        box->setCurrentIndex(-1);
    }
}

void showInPickLists(QComboBox* byKey, QComboBox* byName, const QVariant& id)
{
    // findData gives -1 for an unknown key, and setCurrentIndex(-1) then clears the selection.
    byKey->setCurrentIndex(byKey->findData(id));
    byName->setCurrentIndex(byName->findData(id));
}

void followPick(const QComboBox* from, QComboBox* to)
{
    // A cleared `from` must not clear `to`, hence the test; a key missing from `to` does clear it.
    if (from->currentIndex() >= 0)
        to->setCurrentIndex(to->findData(from->currentData()));
}

void showAgain(forms::DataSource& source)
{
    // Sends the source a row change that did not happen, which makes its controls read their
    // fields again. A closed dataset has no row to show and is skipped.
    if (db::DataSet* ds = source.dataSet(); ds && ds->active())
        source.dataSetEvent(*ds, db::DataSetEvent::RowChanged, {});
}

bool returnToSaved(db::DataSet& dataSet, db::Bookmark& handBack)
{
    // The bookmark is taken before the dataset is looked at, so it is used up even when the
    // dataset is closed. True therefore means that a row was handed back, not that the cursor
    // moved.
    const db::Bookmark saved = takeHandBack(handBack);
    if (saved.empty())
        return false;
    if (dataSet.active())
        dataSet.gotoBookmark(saved);
    return true;
}

db::Bookmark takeHandBack(db::Bookmark& handBack)
{
    db::Bookmark saved;
    // The swap leaves the caller's variable empty, so a second call gives an empty bookmark.
    std::swap(saved, handBack);
    return saved;
}

db::Bookmark reopenOnSaved(db::DataSet& dataSet, int row, const QString& keyField)
{
    // The key is read before the reopening, which closes the dataset and may put the row at
    // another position.
    const db::Bookmark saved { dataSet.valueAt(row, keyField) };
    if (reopenShown(dataSet))
        dataSet.gotoBookmark(saved);
    // Given back even when the reopening failed, since the save itself is done and the opener can
    // still look for the row.
    return saved;
}

void dropEdits(db::DataSet& dataSet, db::Bookmark& handBack)
{
    // Cleared first, so that no later failure leaves the opener a row to return to.
    handBack.clear();
    try {
        if (dataSet.active())
            dataSet.cancelUpdates();
    } catch (const std::exception&) {
        // The dataset is read again below: nothing of the edit stays.
    }
    // The result is not needed: on failure the message has been shown and the dialog is closing
    // anyway.
    reopenShown(dataSet);
}

void workingDateExit(WorkingState& state, forms::DateEdit* field)
{
    if (field->date())
        return;
    // When this runs through onFieldExit, the focus taken by the message box is no exit, so the
    // rule does not start again.
    forms::showMessage(QStringLiteral("Date erronée"));
    field->setDate(state.dateTravail());
}

void onFieldExit(QWidget* field, std::function<void()> exit)
{
    new EventRule(field, QEvent::FocusOut, std::move(exit));
}

void onClick(QWidget* widget, std::function<void()> rule)
{
    new EventRule(widget, QEvent::MouseButtonRelease, std::move(rule));
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QStatusBar* addStatusBar(QWidget* parent, QBoxLayout* layout)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Added after what the layout already holds: call this last for the bar to stand at the foot.
    layout->addWidget(bar);
    return bar;
}

forms::DBEdit* boundEdit(
    QWidget* parent, const char* name, forms::DataSource* source, const QString& field)
{
    auto* e = new forms::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataSource(source);
    e->setDataField(field);
    return e;
}

forms::DBText* boundText(
    QWidget* parent, const char* name, forms::DataSource* source, const QString& field)
{
    auto* t = new forms::DBText(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setDataSource(source);
    t->setDataField(field);
    return t;
}

// The same `key` names the field written in `source` and the field matched in `list`; both
// datasets need it under that name.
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

// `row` comes back as the first free row: two pairs from row 0 fill rows 0 and 1 and leave it at
// 2.
void addRows(
    QGridLayout* grid, int& row, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    for (const auto& [caption, control] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), grid->parentWidget()), row, 0);
        grid->addWidget(control, row++, 1);
    }
}

void tabInOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    // Qt orders tabs by pairs, so A, B, C becomes A to B, then B to C. The first control has no
    // predecessor, and a list of one changes nothing.
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

PeriodFields addPeriodFields(QWidget* parent, QGridLayout* grid, int row, const QString& caption)
{
    auto date = [parent](const char* name) {
        auto* field = new forms::DateEdit(parent);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    auto calendar = [parent](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QStringLiteral("Affichage du calendrier"));
        // In a QDialog, Enter could otherwise press this button while a date is being typed.
        b->setAutoDefault(false);
        return b;
    };
    // The values follow the member order of PeriodFields, and a swap of start and end would still
    // compile. Both dates are made before both buttons, so Tab visits them in that order unless
    // tabInOrder sets another.
    const PeriodFields f { date("mskDateDebut"), date("mskDateFin"), calendar("spdDateDebut"),
        calendar("spdDateFin") };
    // Fills columns 0 to 5 of one line. Unlike addRows, `row` is a copy here, so the caller moves
    // on by itself.
    grid->addWidget(namedLabel(parent, "lblDu", caption), row, 0);
    grid->addWidget(f.start, row, 1);
    grid->addWidget(f.startCalendar, row, 2);
    grid->addWidget(namedLabel(parent, "lblAu", QStringLiteral("au")), row, 3);
    grid->addWidget(f.end, row, 4);
    grid->addWidget(f.endCalendar, row, 5);
    return f;
}

} // namespace stock
