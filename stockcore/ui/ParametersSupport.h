#pragma once
// Small pieces shared by the dialogs of the working date, the periods, the establishment,
// the activities and the categories: the exit of a field, the date picker under a field,
// and the one save of a user action with its failure messages.
#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "stockcore/base/PeriodRules.h"

namespace db
{
class DataSet;
class Database;
class Save;
} // namespace db

class QWidget;

namespace forms
{
class DateEdit;
}

namespace stock
{

struct WorkingState;

// The six period bounds of the open PARAMETRE dataset's row (PAR_PERIODE1DEBUT ...
// PAR_PERIODE3FIN); a bound that is empty stays an invalid date.
BornesPeriodes bornesParametre(const db::DataSet& parametre);

// Runs `exit` whenever `field` loses the focus (the field's exit handler).
void onFieldExit(QWidget* field, std::function<void()> exit);

// Opens the date picker just under `field` with the field's date. With `bounds`, only the
// days between them can be picked; without, the picker keeps the bounds it sets itself from
// the working state. Returns the date picked when the picker closed with OK.
std::optional<QDate> pickDate(WorkingState& state, forms::DateEdit* field,
    std::optional<std::pair<QDate, QDate>> bounds = std::nullopt);

// Thrown by a save's writes to refuse the save with a plain message: the save is rolled
// back, then the text shown.
struct SaveRefused : std::runtime_error {
    explicit SaveRefused(QString text)
        : std::runtime_error("refused")
        , text(std::move(text))
    {
    }
    QString text;
};

// Thrown by a save's writes that failed with their own text (shown in an error box after
// the rollback) instead of the save's failure text.
struct SaveFailedWith : std::runtime_error {
    explicit SaveFailedWith(QString text)
        : std::runtime_error("failed")
        , text(std::move(text))
    {
    }
    QString text;
};

enum class SaveOutcome { Saved, Refused, Failed };

// The one save of a user action: runs `write` in a new save over `databases` and commits it.
// On failure nothing is kept (the save is rolled back) and the user is told why: the
// refusal's text, the write's own failure text, the conflict text when another workstation
// held or changed a row, else `failureText` (plain box). A write that throws forms::Abort
// has shown its reason already. A save whose writes break a unique key is run again up to
// `uniqueRetries` times (its writes must then be ready to run again in a new save).
SaveOutcome runSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const QString& failureText, int uniqueRetries = 0);

// Runs one write statement of a save; a failure other than a conflict is reported with
// `failureText` (SaveFailedWith).
void runReporting(const QString& failureText, const std::function<void()>& write);

} // namespace stock
