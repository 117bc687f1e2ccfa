#pragma once
// What the dialogs of the stock program share: the one save of a user action with its
// default failure message, the exit of a field, the date picker under a field, reading the saved
// rows again, and the small builders of their screens.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Saves.h"
#include "stockcore/base/PeriodRules.h"

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace db
{
class Save;
}

namespace forms
{
class DateEdit;
class DBEdit;
class DBLookupComboBox;
class DBText;
} // namespace forms

namespace stock
{

struct WorkingState;

// ---- The save of a user action --------------------------------------------------------

// The stock program's save of a user action: forms::runSave over `databases`, telling any
// failure that has no text of its own with `failureText` in a plain box (G_003 "Problème
// lors de la MAJ de la base de données" when none is given).
forms::SaveOutcome runStockSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const QString& failureText = {},
    int uniqueRetries = 0);

// A trial save (forms::runTrialSave), failures told as by runStockSave.
forms::SaveOutcome runStockTrialSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const QString& failureText = {});

// ---- Reading what was saved -----------------------------------------------------------

// Ends the family transaction of `dataSet` (every dataset of that family closes) and opens
// the dataset again, so that it shows what the last save committed. Throws db::Error.
void reopen(db::DataSet& dataSet);
// The same through OuvreTable: on failure its message is shown and false returned.
bool reopenShown(db::DataSet& dataSet);
// Opens the dataset when it is closed (OuvreTable); true when it is open.
bool openIfClosed(db::DataSet& dataSet);

// The values of the first column of `sql` (with one optional parameter) as texts, read
// in a fresh read (what other workstations saved up to now).
QStringList readTexts(db::Database& database, const QString& sql, const QString& param = {},
    const db::Value& value = {});
// The same, showing "Problème lors de l'ouverture de la table " + `componentName` when the
// read fails (nothing returned then).
std::optional<QStringList> readTextsShown(db::Database& database, const QString& sql,
    const QString& componentName, const QString& param = {}, const db::Value& value = {});
// Whether `sql` returns a row.
bool anyRow(
    db::Transaction& transaction, const QString& sql, const QString& param, const db::Value& value);

// Fills two pick-only lists of the same rows (suppliers, articles) afresh: `byKey` from
// `byKeySql`, `byName` from `byNameSql`, each statement giving the row's key then the text
// shown. The key of each item is its data. Nothing stays selected.
void fillPickLists(db::Database& database, QComboBox* byKey, const QString& byKeySql,
    QComboBox* byName, const QString& byNameSql);
// Such a pair kept in step: showInPickLists shows the row of key `id` in both lists (none in
// a list where no item holds it); followPick shows in `to` the row chosen in `from` (nothing
// changes while `from` shows none).
void showInPickLists(QComboBox* byKey, QComboBox* byName, const QVariant& id);
void followPick(const QComboBox* from, QComboBox* to);

// ---- Hand-back -------------------------------------------------------------------------

// A dialog hands the row it saved back to its opener in a hand-back global (globale::gSignet,
// gSignetArticle, gSignetFournisseur). These take it and clear the global: the first returns
// `dataSet` (when open) to that row and says whether there was one, the second gives it.
bool returnToSaved(db::DataSet& dataSet, db::Bookmark& handBack);
db::Bookmark takeHandBack(db::Bookmark& handBack);

// After the save of an edit dialog: reads `dataSet` again on the row that stood at `row`
// (found by its key `keyField`, as its insert returned it) and gives that row, to hand
// back to the opener.
db::Bookmark reopenOnSaved(db::DataSet& dataSet, int row, const QString& keyField);

// What an edit dialog leaves when it closes without saving: nothing handed back
// (`handBack` cleared), the changes `dataSet` holds forgotten, the dataset read again.
void dropEdits(db::DataSet& dataSet, db::Bookmark& handBack);

// ---- Fields -----------------------------------------------------------------------------

// Runs `exit` (inside the handler boundary) whenever `field` loses the focus to another
// control of its window: the field's exit handler. Focus taken by another window (a message
// box, the date picker) or by a popup is no exit.
void onFieldExit(QWidget* field, std::function<void()> exit);
// Runs `rule` (inside the handler boundary) when a mouse button is released over `widget`,
// after the widget took the click.
void onClick(QWidget* widget, std::function<void()> rule);

// The exit of a working-date field: a date that cannot be read says "Date erronée" and the
// field shows the working date again.
void workingDateExit(WorkingState& state, forms::DateEdit* field);

// The days a date picker offers: by default the bounds the picker sets itself from the
// working state (the exercise, up to today); else the days between two dates, or any day.
// A side of `days` left empty (an invalid date) keeps the picker's own bound on that side.
struct PickBounds {
    PickBounds() = default;
    PickBounds(std::pair<QDate, QDate> range)
        : days(std::move(range))
    {
    }
    static PickBounds anyDay()
    {
        PickBounds bounds;
        bounds.any = true;
        return bounds;
    }

    std::optional<std::pair<QDate, QDate>> days;
    bool any = false;
};

// Opens the date picker just under `field`, on the field's date (on `whenEmpty` when the
// field holds none and it is given), offering the days of `bounds`. Returns the date picked
// when the picker closed with OK.
std::optional<QDate> pickDate(WorkingState& state, forms::DateEdit* field,
    const PickBounds& bounds = {}, const QDate& whenEmpty = {});
// The same picker opened on `opensOn` whatever the field holds.
std::optional<QDate> pickDateOn(WorkingState& state, forms::DateEdit* field, const QDate& opensOn,
    const PickBounds& bounds = {});

// Tells the controls of `source` to show their fields again, after display formats were
// set on its open dataset.
void showAgain(forms::DataSource& source);

// ---- Builders of the screens ----------------------------------------------------------

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {});

// The status bar StatusBar1 of a dialog, at the foot of `layout` (a treatment makes it busy:
// forms::progressWindow).
QStatusBar* addStatusBar(QWidget* parent, QBoxLayout* layout);

// Controls bound to `field` of the dataset of `source`.
forms::DBEdit* boundEdit(
    QWidget* parent, const char* name, forms::DataSource* source, const QString& field);
forms::DBText* boundText(
    QWidget* parent, const char* name, forms::DataSource* source, const QString& field);
// A lookup writing `key` of `source` from the rows of `list`, showing their `shown` field.
forms::DBLookupComboBox* boundLookup(QWidget* parent, const char* name, forms::DataSource* source,
    const char* key, forms::DataSource* list, const char* shown, bool allowEmpty);

// The period of an edition dialog on `row` of `grid`: `caption` ("Période du " by default)
// mskDateDebut with its calendar button spdDateDebut, "au" mskDateFin with spdDateFin (hint
// "Affichage du calendrier").
struct PeriodFields {
    forms::DateEdit* start;
    forms::DateEdit* end;
    QPushButton* startCalendar;
    QPushButton* endCalendar;
};
PeriodFields addPeriodFields(QWidget* parent, QGridLayout* grid, int row,
    const QString& caption = QStringLiteral("Période du "));

// Tab goes through `controls` in the order given (the screen's: top to bottom, left to right
// within a line), whatever the order they were made in.
void tabInOrder(std::initializer_list<QWidget*> controls);

// Rows of a grid from `row` on: a caption, then its control.
void addRows(
    QGridLayout* grid, int& row, std::initializer_list<std::pair<const char*, QWidget*>> rows);

} // namespace stock
