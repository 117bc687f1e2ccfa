/*
 * Gives the movement dialogs their common field behaviour and their reads of the database.
 * ArticleLists holds the article choice: it remembers the database and filter of its last fill, so
 * that it can fill itself again when a list opens or an article has vanished. The reads query the
 * database at each call and keep nothing between calls. The date and quantity rules show their own
 * message and report the failure to the caller, which has only to stop.
 */
#include "purchasing/movements/MovementFields.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Handler.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/engine/MovementRecord.h"
#include "purchasing/movements/ExitWrites.h"
#include "purchasing/movements/StockInSave.h"
#include "stockcore/base/DailySheetRemoval.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

namespace
{

// A start that cannot be parsed becomes an invalid QDate, which sorts before any valid date:
// movementDateExit then has no lower bound.
QDate periodStart(const WorkingState& state)
{
    return core::parseDate(state.FPeriode1Debut).value_or(QDate());
}

// Runs `reload` before a list drops down (a click, F4 or Alt+Down), so that it offers the
// articles as they are now.
class ReloadBeforeDropDown : public QObject
{
public:
    // The box is the parent and deletes the filter with itself, hence the `new` without a stored
    // pointer.
    ReloadBeforeDropDown(QComboBox* box, std::function<void()> reload)
        : QObject(box)
        , reload_(std::move(reload))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        bool opens = event->type() == QEvent::MouseButtonPress;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            opens = key->key() == Qt::Key_F4
                || (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier));
        }
        if (opens)
            forms::runHandler(reload_);
        // The event is never consumed: the box handles it after the reload and drops down with the
        // new items.
        return false;
    }

private:
    std::function<void()> reload_;
};

} // namespace

std::optional<ArticleFacts> readArticle(db::Database& stock, qint64 id)
{
    return db::inShortRead(stock, [id](db::Transaction& t) { return readArticleWithRates(t, id); });
}

std::optional<ArticleFacts> readArticleShown(db::Database& stock, qint64 id)
{
    std::optional<ArticleFacts> article = readArticle(stock, id);
    if (!article)
        forms::showMessage(purchasing::articleGoneText());
    return article;
}

// The connections capture `this`, so the object must stay at the same address for as long as the
// two boxes can emit signals. Qt emits activated for a user's choice only, not for an index set by
// code.
ArticleLists::ArticleLists(
    QComboBox* byCode, QComboBox* byLabel, std::function<void(qint64)> picked)
    : byCode_(byCode)
    , byLabel_(byLabel)
    , picked_(std::move(picked))
{
    forms::connectHandler(byCode_, byCode_, &QComboBox::activated, [this] {
        followPick(byCode_, byLabel_);
        picked_(current());
    });
    forms::connectHandler(byLabel_, byLabel_, &QComboBox::activated, [this] {
        // The code list must follow before current() is called, because current() reads that list
        // alone; otherwise `picked` would get the previous article.
        followPick(byLabel_, byCode_);
        picked_(current());
    });
    for (QComboBox* box : { byCode_, byLabel_ })
        new ReloadBeforeDropDown(box, [this] {
            // Before the first fill there is no database to read, and opening a list reloads
            // nothing.
            if (stock_)
                fill(*stock_, withStockOnly_);
        });
}

bool ArticleLists::fill(db::Database& stock, bool withStockOnly)
{
    // Kept before the read is tried, so that a later drop-down can try again with the same filter
    // even if this fill fails.
    stock_ = &stock;
    withStockOnly_ = withStockOnly;
    // Noted before the lists are refilled, then selected again, so that a reload does not lose the
    // user's choice.
    const qint64 keep = current();
    const QString where = withStockOnly ? QStringLiteral(" WHERE ART_STOCKQTE <> 0") : QString();
    const auto articles = [&where](const char* column) {
        // %1 stands for the column twice, as the text shown and as the sort key, so each list is
        // in its own order.
        return QStringLiteral("SELECT ART_ID, %1 FROM ARTICLE%2 ORDER BY %1 COLLATE PXW_INTL")
            .arg(QLatin1String(column), where);
    };
    try {
        fillPickLists(stock, byCode_, articles("ART_CODE"), byLabel_, articles("ART_LIBELLE"));
    } catch (const std::exception&) {
        forms::information(QStringLiteral("Problème lors de l'ouverture de la table ibdsArticles"));
        return false;
    }
    select(keep);
    return true;
}

std::optional<ArticleFacts> ArticleLists::read()
{
    const qint64 id = current();
    if (id == 0 || !stock_)
        return std::nullopt;
    std::optional<ArticleFacts> article = readArticleShown(*stock_, id);
    // The same filter as the last fill is used. The empty result still goes back to the caller,
    // which must not go on with that article.
    if (!article)
        fill(*stock_, withStockOnly_);
    return article;
}

void ArticleLists::select(qint64 id)
{
    showInPickLists(byCode_, byLabel_, id);
}

qint64 ArticleLists::current() const
{
    // An index below 0 means that nothing is selected, which callers see as key 0.
    return byCode_->currentIndex() < 0 ? 0 : byCode_->currentData().toLongLong();
}

void quantityKeys(QLineEdit* edit, bool signAllowed)
{
    // Eleven characters are just enough for -999999.999.
    edit->setMaxLength(11);
    forms::installKeyRule(edit, forms::numericKeys({ 3, -1, signAllowed }));
    onClick(edit, [edit] { edit->selectAll(); });
}

void unitPriceKeys(QLineEdit* edit, int nbDecimales)
{
    edit->setMaxLength(11);
    forms::installKeyRule(
        edit, forms::numericKeys({ core::valueDecimals(nbDecimales), -1, false }));
    onClick(edit, [edit] { edit->selectAll(); });
}

// Empty and unreadable are kept apart: "" gives 0, while a text that parseNumber rejects gives
// nothing, and the caller must test for it before using the value.
std::optional<double> fieldNumber(const QLineEdit* edit)
{
    if (edit->text().trimmed().isEmpty())
        return 0.0;
    return core::parseNumber(edit->text());
}

std::optional<double> quantityGiven(const QLineEdit* edit)
{
    const std::optional<double> q = fieldNumber(edit);
    // The test is made on the rounded value, so 0.0004 counts as 0 and is refused. A negative
    // quantity passes, as adjustments need; the number returned is not rounded.
    if (!q || core::roundValue(*q, 3) == 0) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_007")));
        return std::nullopt;
    }
    return q;
}

bool movementDateExit(WorkingState& state, forms::DateEdit* field)
{
    const std::optional<QDate> day = field->date();
    if (!day) {
        forms::showMessage(QStringLiteral("Date erronée"));
        field->setDate(state.dateTravail());
        return false;
    }
    // Both ends are allowed: the first day of the period and the working date itself are accepted.
    if (*day < periodStart(state) || *day > state.dateTravail()) {
        forms::showMessage(QStringLiteral("date incorrecte"));
        field->setDate(state.dateTravail());
        return false;
    }
    return true;
}

void pickMovementDate(WorkingState& state, forms::DateEdit* field)
{
    // When no date is picked, the field keeps its date and the exit rule does not run.
    if (const auto day
        = pickDate(state, field, std::make_pair(periodStart(state), state.dateTravail()))) {
        field->setDate(*day);
        movementDateExit(state, field);
    }
}

// The old items are cleared only after a successful read. Each successful call also connects the
// click once more, so a list should be filled by this function only once.
bool fillJustifications(db::Database& stock, QListWidget* list, QLineEdit* field)
{
    const std::optional<QStringList> labels = readTextsShown(stock,
        QStringLiteral("SELECT JUS_LIBELLE FROM JUSTIFICATIF ORDER BY JUS_LIBELLE"),
        QStringLiteral("ibdsJustificatif"));
    if (!labels)
        return false;
    list->clear();
    list->addItems(*labels);
    if (list->count() > 0)
        list->setCurrentRow(0);
    forms::connectHandler(
        list, list, &QListWidget::itemClicked, [list, field](QListWidgetItem* item) {
            field->setText(item->text());
            list->hide();
        });
    return true;
}

std::optional<QDate> lastDailySheetDate(db::Database& stock)
{
    return db::inShortRead(
        stock, [&](db::Transaction& t) { return purchasing::lastDailySheet(t, stock); });
}

bool dailySheetOn(db::Database& stock, const QDate& day)
{
    // Only the presence of a row matters, so the row reader does nothing.
    return db::readFirstRow(stock, QStringLiteral("SELECT FCJ_ID FROM FCJ WHERE FCJ_DATE = :JOUR"),
        { { QStringLiteral("JOUR"), day } }, [](const db::Query&) {});
}

bool beforeLastDailySheet(db::Database& stock, const QDate& day)
{
    const std::optional<QDate> last = lastDailySheetDate(stock);
    // The comparison is strict: with a last sheet on 12 March, 11 March gives true and 12 March
    // false. Without any sheet the answer is false.
    return last && *last > day;
}

QString movementGoneText()
{
    return QStringLiteral("Ce mouvement n'existe plus : il a été supprimé sur un autre poste.");
}

std::optional<purchasing::Movement> readMovement(db::Database& stock, qint64 id)
{
    // Stays empty when no row is found, because the reader that fills it is then not run. The
    // column list and the reader both come from MovementRecord, so they must agree on the order.
    std::optional<purchasing::Movement> m;
    db::readFirstRow(stock,
        QStringLiteral("SELECT %1 FROM MOUVEMENT WHERE MVT_ID = :ID")
            .arg(purchasing::MovementRecord::columns()),
        { { QStringLiteral("ID"), id } },
        [&](const db::Query& q) { m = purchasing::MovementRecord::read(q); });
    return m;
}

int foodExitsOn(db::Database& stock, const QDate& day)
{
    // The inner call is the overload that takes a transaction, not this function again.
    return db::inShortRead(stock, [&](db::Transaction& t) { return foodExitsOn(t, stock, day); });
}

void hideColumns(forms::DBGrid* grid, std::initializer_list<int> hidden)
{
    std::vector<forms::GridColumn> columns = grid->columns();
    // The numbers are positions in columns(), starting at 0, and are not checked: each must be
    // below the number of columns of the grid.
    for (const int c : hidden)
        columns[size_t(c)].visible = false;
    grid->setColumns(columns);
}

purchasing::Movement movementOfRow(const db::DataSet& list)
{
    purchasing::Movement m;
    // A closed list, or one without a current row, gives a Movement with its default values;
    // callers can't take the result as proof of a row.
    if (!list.active() || list.recNo() < 0)
        return m;
    auto text
        = [&](const char* f) { return list.value(QString::fromLatin1(f)).toString().trimmed(); };
    auto number = [&](const char* f) { return list.value(QString::fromLatin1(f)).toDouble(); };
    // A null key becomes 0, the value that stands for "none" in a Movement: a row without
    // MVT_MVT_ID gets linkedId 0.
    auto key = [&](const char* f) {
        const db::Value v = list.value(QString::fromLatin1(f));
        return v.isNull() ? qint64(0) : v.toInt64();
    };
    m.id = key("MVT_ID");
    m.date = list.value(QStringLiteral("MVT_DATE")).toDate();
    m.articleId = key("ART_ID");
    m.activityId = int(key("ACT_ID"));
    m.type = text("MVT_TYPE");
    m.correctionType = text("MVT_TYPECORR");
    m.linkedId = key("MVT_MVT_ID");
    m.exitType = text("MVT_TYPESORTIE");
    m.exitNature = text("MVT_NATURESORTIE");
    m.quantity = number("MVT_QUANTITE");
    m.unitPrice = number("MVT_PU");
    m.stockBefore = number("MVT_STOCKINI");
    m.observation = text("MVT_OBSERVATION");
    m.onArticleSheet = text("MVT_EDFART");
    m.onSupplierSheet = text("MVT_EDFFOU");
    m.onDailySheet = text("MVT_EDFCJ");
    m.onOtherExitsSheet = text("MVT_EDFCA");
    const db::Value counted = list.value(QStringLiteral("MVT_DATEFCJ"));
    // A null date stays an invalid QDate, which tells a movement without a daily sheet date from a
    // dated one.
    m.dailySheetDate = counted.isNull() ? QDate() : counted.toDate();
    return m;
}

QString quantityText(double quantity)
{
    return core::formatFixed(quantity, 3);
}

} // namespace stock
