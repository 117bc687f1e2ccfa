#pragma once
// What the exit, exit-correction and adjustment dialogs share: the article chosen in two
// lists (by code, by label) with what the dialogs show of it, the quantity's keys, the
// movement date's rule, the justifications and the daily sheets they look at.
#include <QDate>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/forms/DataSource.h"
#include "purchasing/engine/Movement.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/MovementChecks.h"
#include "stockcore/base/ArticleRecord.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace db
{
class Database;
}

namespace forms
{
class DateEdit;
class DBGrid;
} // namespace forms

namespace stock
{

struct WorkingState;

// The last and weighted average prices of an article, as the price checks compare them.
inline purchasing::ArticlePrices articlePrices(const ArticleFacts& a)
{
    return { a.dp, a.pmp };
}

// The article as committed now; nothing when it no longer exists.
std::optional<ArticleFacts> readArticle(db::Database& stock, qint64 id);
// The same, saying so when another workstation removed it.
std::optional<ArticleFacts> readArticleShown(db::Database& stock, qint64 id);

// The two article lists of a movement dialog, kept on the same article. A pick by the user
// in either runs `picked` with the article's key; select() sets both without running it.
class ArticleLists
{
public:
    ArticleLists(QComboBox* byCode, QComboBox* byLabel, std::function<void(qint64)> picked);
    // Fills both lists with the articles (only those whose stock is not 0 when asked), in
    // code order and label order; false after the failure was shown.
    bool fill(db::Database& stock, bool withStockOnly);
    // The article shown, as committed now; nothing when none is shown. One that another
    // workstation removed is told, and the lists are filled again without it.
    std::optional<ArticleFacts> read();
    void select(qint64 id);
    // The article shown, 0 for none.
    qint64 current() const;

private:
    QComboBox* byCode_;
    QComboBox* byLabel_;
    std::function<void(qint64)> picked_;
    db::Database* stock_ = nullptr;
    bool withStockOnly_ = false;
};

// The keys of a quantity: digits, one separator and three decimals; a minus sign when
// `signAllowed` (adjustments). A mouse click selects the whole text.
void quantityKeys(QLineEdit* edit, bool signAllowed = false);
// The keys of a unit price: the unit-price decimals of the establishment, no separator with
// 0 decimals.
void unitPriceKeys(QLineEdit* edit, int nbDecimales);
// The number a field holds, 0 for an empty text, nothing for a text that is no number.
std::optional<double> fieldNumber(const QLineEdit* edit);
// The quantity typed for OK: "MVT_007" and nothing when it is empty or 0.
std::optional<double> quantityGiven(const QLineEdit* edit);

// The exit of a movement's date: a text that is no date says "Date erronée", a date before
// the first period's start or after the working date says "date incorrecte"; either shows
// the working date again, and false is returned.
bool movementDateExit(WorkingState& state, forms::DateEdit* field);
// The calendar under the date field, bounded by the first period's start and the working
// date; the date picked replaces the field's and the exit rule runs.
void pickMovementDate(WorkingState& state, forms::DateEdit* field);

// The justifications (JUS_LIBELLE) in `list`; a click on one copies it into `field` and
// hides the list. False after the failure was shown.
bool fillJustifications(db::Database& stock, QListWidget* list, QLineEdit* field);

// The date of the last daily sheet as committed now; nothing without a sheet.
std::optional<QDate> lastDailySheetDate(db::Database& stock);
// Whether a daily sheet of that day is committed.
bool dailySheetOn(db::Database& stock, const QDate& day);
// "MVT_006" when a daily sheet is dated after `day` (a sheet of that very day is no bar).
bool beforeLastDailySheet(db::Database& stock, const QDate& day);

// What a dialog says of a movement that another workstation removed meanwhile.
QString movementGoneText();
// The movement as committed now; nothing when it no longer exists.
std::optional<purchasing::Movement> readMovement(db::Database& stock, qint64 id);
// The food exits proper of the food activity dated `day`, as committed now.
int foodExitsOn(db::Database& stock, const QDate& day);

// Hides the columns `hidden` of a list's grid for good (the grid keeps them hidden when its
// dataset opens again).
void hideColumns(forms::DBGrid* grid, std::initializer_list<int> hidden);

// The movement of the current row of a list's dataset (its MOUVEMENT columns).
purchasing::Movement movementOfRow(const db::DataSet& list);

// The quantity with three decimals, as the stock labels show it.
QString quantityText(double quantity);

} // namespace stock
