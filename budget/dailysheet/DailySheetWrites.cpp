/*
 * Reads what a daily sheet needs from the database, decides whether a sheet may be made or
 * reprinted, and writes the sheet with its headcounts, dishes and movement marks. Readers and
 * refusal checks run in the transaction they are given; the writing functions work in the caller's
 * save and do not commit it here. readSheetInputs fills the SheetInputs that storeNewSheet later
 * writes, and confirmSheet marks the movements that the sheet counted. The marks then steer later
 * sheets, since countedMovementsWhere and the refusal checks test them. Headcounts are stored per
 * day, while the sheet holds running totals, so a correction also shifts later sheets.
 */
#include "budget/dailysheet/DailySheetWrites.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{

namespace
{

// Parameter names are bound without the colon that precedes them in the SQL text, so these must
// match :ACT and :JOUR in the statements below.
const QString kAct = QStringLiteral("ACT");
const QString kDay = QStringLiteral("JOUR");

// Reads a numeric column by name, with null taken as 0, so a figure that was never filled in adds
// nothing to the sums.
double number(const db::Query& q, const QString& field)
{
    const db::Value v = q.field(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

// Runs a SELECT COUNT(*) and returns its single value. The refusal checks, the sheet's rank and
// the test for an earlier confirmation all go through here, each with its own SQL and parameters.
int count(db::Transaction& t, db::Database& stock, const QString& sql,
    const db::Query::Params& params, const QString& component)
{
    db::Query q(t, stock, sql, component);
    q.setParams(params);
    q.open();
    const int n = q.eof() ? 0 : int(q.field(0).toInt64());
    q.close();
    return n;
}

// The column list and the reading both come from PeriodBoundsRecord, so they must stay in step
// there. With no PARAMETRE row the bounds are default-built.
stock::BornesPeriodes readBounds(db::Transaction& t, db::Database& stock)
{
    db::Query q(t, stock,
        QStringLiteral("SELECT ") + stock::PeriodBoundsRecord::columnList()
            + QStringLiteral(" FROM PARAMETRE"),
        QStringLiteral("IBQryparam"));
    q.open();
    const stock::BornesPeriodes bounds
        = q.eof() ? stock::BornesPeriodes {} : stock::PeriodBoundsRecord::read(q);
    q.close();
    return bounds;
}

// Loads the whole table in no set order, so the callers search it by period and month rank and
// must not rely on positions. A null day count becomes 0.
std::vector<TheoreticalMonth> readTheoreticalMonths(db::Transaction& t, db::Database& stock)
{
    std::vector<TheoreticalMonth> months;
    db::Query q(t, stock,
        QStringLiteral("SELECT JTF_NUMPER, JTF_NUMMOIS, JTF_NBJTMOIS FROM JOURSTHEORIQUES"),
        QStringLiteral("ibqryjt"));
    for (q.open(); !q.eof(); q.next())
        months.push_back({ q.field(0).toInt(), q.field(1).toInt(),
            q.field(2).isNull() ? 0 : q.field(2).toInt() });
    q.close();
    return months;
}

// The theoretical days of one month, found by period and month rank together. A month without a
// row gives 0, as does the place (0, 0) unless the table has a row for it.
int daysOf(const std::vector<TheoreticalMonth>& months, const PeriodPlace& place)
{
    for (const auto& m : months)
        if (m.period == place.period && m.month == place.monthRank)
            return m.days;
    return 0;
}

// The highest month rank recorded for the period, whatever the row order: ranks 2, 4 and 1 give 4.
// A period without rows gives 0.
int lastRankOf(const std::vector<TheoreticalMonth>& months, int period)
{
    int last = 0;
    for (const auto& m : months)
        if (m.period == period)
            last = std::max(last, m.month);
    return last;
}

// An absent row is returned as nullopt rather than as zeros, because sheetCredits takes the
// optional itself and has its own rule for a missing revenue.
std::optional<YearRevenue> readRevenue(db::Transaction& t, db::Database& stock)
{
    db::Query q(t, stock, QStringLiteral("SELECT * FROM RECETTE WHERE RCP_NUMPER = 0"),
        QStringLiteral("ibqryrec"));
    q.open();
    if (q.eof())
        return std::nullopt;
    const YearRevenue r = realisedYearFrom(q);
    q.close();
    return r;
}

// The FCJ_ID of the sheet of `day`.
std::optional<int> sheetId(db::Transaction& t, db::Database& stock, const QDate& day)
{
    db::Query q(t, stock, QStringLiteral("SELECT FCJ_ID FROM FCJ WHERE FCJ_DATE = :JOUR"),
        QStringLiteral("ibdsmajfcj"));
    q.setParam(kDay, day);
    q.open();
    std::optional<int> id;
    if (!q.eof())
        id = q.field(0).toInt();
    q.close();
    return id;
}

// Counts the food exits of one activity on one day, leaving out zero and negative quantities.
// newSheetRefusal uses it for the sheet's day and for earlier dates, reprintRefusal for the
// sheet's day, so the three tests share one definition.
const QString kFoodExitsOfDay
    = QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE ACT_ID = :ACT AND MVT_DATE = :JOUR "
                     "AND MVT_TYPE = 'S' AND MVT_TYPESORTIE = '1' AND MVT_QUANTITE > 0");

} // namespace

// Gives each meal type its full number of empty lines, so readDishes can assign to a line by index
// without growing the list first.
Dishes emptyDishes()
{
    Dishes d;
    for (int i = 0; i < kMealTypes; ++i)
        for (int n = 0; n < kDishLines[i]; ++n)
            d[i].append(QString());
    return d;
}

// Builds the WHERE clause for the movements whose value makes up the day's consumption. Food
// movements of the day itself count whether or not they are marked; those of earlier days count
// only if the condition put in place of %1 holds. Non-food exits always need their condition. :ACT
// and :JOUR must be bound for each form of the clause, and :PREV only when year is before 2007 and
// sinceEarlierSheet is true.
QString countedMovementsWhere(int year, bool sinceEarlierSheet)
{
    const QString food
        = QStringLiteral("((MVT_TYPESORTIE = '1' OR MVT_TYPESORTIE IS NULL) "
                         "AND (MVT_TYPE = 'S' OR (MVT_TYPE = 'C' AND MVT_TYPECORR IN ('S', 'M'))) "
                         "AND (MVT_DATE = :JOUR OR (MVT_DATE < :JOUR AND %1)))");
    const QString other = QStringLiteral(
        "(MVT_TYPESORTIE = '2' AND (MVT_TYPE = 'S' OR (MVT_TYPE = 'C' AND MVT_TYPECORR = 'S')) "
        "AND %1)");
    QString where = QStringLiteral(" WHERE ACT_ID = :ACT AND (");
    // From 2007 a movement carries the date of its sheet, so accepting either that date or null
    // lets a confirmed sheet be computed again with the same movements, while those dated for
    // another sheet stay out, save food movements of the day itself.
    if (year >= 2007) {
        where += food.arg(QStringLiteral("(MVT_DATEFCJ = :JOUR OR MVT_DATEFCJ IS NULL)"));
        where += QStringLiteral(" OR ")
            + other.arg(QStringLiteral(
                "(MVT_DATEFCJ = :JOUR OR MVT_DATEFCJ IS NULL) AND MVT_DATE <= :JOUR"));
    } else {
        where += food.arg(QStringLiteral("MVT_EDFCJ = 'N'"));
        where += QStringLiteral(" OR ")
            + other.arg(sinceEarlierSheet ? QStringLiteral("MVT_DATE <= :JOUR AND MVT_DATE > :PREV")
                                          : QStringLiteral("MVT_DATE <= :JOUR"));
    }
    return where + QStringLiteral(")");
}

// Gathers all the figures of a sheet without writing anything. The order matters where one result
// feeds the next: the place gives the day counts, the previous sheet shapes the movement query,
// and the credits need the revenue, the rank and the day counts.
SheetInputs readSheetInputs(
    db::Transaction& read, db::Database& stock, const QDate& day, int activity, int year)
{
    SheetInputs in;
    in.day = day;
    in.activity = activity;
    in.year = year;
    const auto bounds = readBounds(read, stock);
    in.place = placeInPeriods(day, bounds);
    in.days = theoreticalDays(readTheoreticalMonths(read, stock), in.place);

    // The day itself stands for "no earlier sheet". The query below only accepts strictly earlier
    // dates, so a sheet that is found can never be mistaken for this value.
    in.previousSheet = day;
    {
        db::Query q(read, stock,
            QStringLiteral("SELECT FIRST 1 FCJ_DATE FROM FCJ WHERE FCJ_DATE < :JOUR "
                           "ORDER BY FCJ_ID DESC"),
            QStringLiteral("ibdsmajfcj"));
        q.setParam(kDay, day);
        q.open();
        if (!q.eof())
            in.previousSheet = q.field(0).toDate();
        q.close();
    }
    {
        // Must agree with the condition under which countedMovementsWhere writes :PREV into the
        // clause, since the parameter is bound below only when this is true.
        const bool since = year < 2007 && in.previousSheet != day;
        db::Query q(read, stock,
            QStringLiteral("SELECT MVT_QUANTITE, MVT_PU, MVT_TAXEM, MVT_TAXEP, MVT_TVA "
                           "FROM MOUVEMENT")
                + countedMovementsWhere(year, since),
            QStringLiteral("ibdsmvtmaj"));
        q.setParam(kAct, activity);
        q.setParam(kDay, day);
        if (since)
            q.setParam(QStringLiteral("PREV"), in.previousSheet);
        std::vector<stock::MovementFigures> movements;
        for (q.open(); !q.eof(); q.next()) {
            stock::MovementFigures m;
            m.quantite = number(q, QStringLiteral("MVT_QUANTITE"));
            m.pu = number(q, QStringLiteral("MVT_PU"));
            m.taxem = number(q, QStringLiteral("MVT_TAXEM"));
            m.taxep = number(q, QStringLiteral("MVT_TAXEP"));
            m.tva = number(q, QStringLiteral("MVT_TVA"));
            movements.push_back(m);
        }
        q.close();
        in.consumption = dayConsumption(movements);
    }
    // Counts the sheets dated strictly before the day, so computing an existing sheet again gives
    // the same rank as long as no earlier sheet is added or removed. With 41 earlier sheets the
    // rank is 42.
    in.rank = 1
        + count(read, stock, QStringLiteral("SELECT COUNT(*) FROM FCJ WHERE FCJ_DATE < :JOUR"),
            { { kDay, day } }, QStringLiteral("ibdsmajfcj"));
    in.revenue = readRevenue(read, stock);
    // storeNewSheet tests the day counts with dividesByZero before it stores these credits.
    in.credits = sheetCredits(in.revenue, in.rank, in.days);
    {
        db::Query q(read, stock,
            QStringLiteral("SELECT ETA_CVS, ETA_STOCKDP, ETA_STOCKPMP, ETA_STOCKTTCINI, "
                           "ETA_ENTREE_ED, ETA_ENTREE_NED FROM ETABLISSEMENT"),
            QStringLiteral("ibdsEtablissement"));
        q.open();
        if (!q.eof()) {
            // Trimmed because storeNewSheet compares it with exactly "1" and "2"; padding from a
            // fixed-width column would make both comparisons fail and store a stock value of 0.
            in.valuation = q.field(0).toString().trimmed();
            in.stockDP = number(q, QStringLiteral("ETA_STOCKDP"));
            in.stockPMP = number(q, QStringLiteral("ETA_STOCKPMP"));
            in.stockInitial = number(q, QStringLiteral("ETA_STOCKTTCINI"));
            in.entriesPrinted = number(q, QStringLiteral("ETA_ENTREE_ED"));
            in.entriesNotPrinted = number(q, QStringLiteral("ETA_ENTREE_NED"));
        }
        q.close();
    }
    {
        // These totals belong to the activity, not to the day. storeNewSheet adds the two together
        // to fill FCJ_CONSO, whereas FCJ_CONSOJOUR comes from the movements read above.
        db::Query q(read, stock,
            QStringLiteral(
                "SELECT ACT_SORTIEALIM, ACT_SORTIEAUTRE FROM ACTIVITE WHERE ACT_ID = :ACT"),
            QStringLiteral("ibdsActivite"));
        q.setParam(kAct, activity);
        q.open();
        if (!q.eof()) {
            in.foodExits = number(q, QStringLiteral("ACT_SORTIEALIM"));
            in.otherExits = number(q, QStringLiteral("ACT_SORTIEAUTRE"));
        }
        q.close();
    }
    return in;
}

// Returns one row per eligible category, in code order, even if no headcount exists for it. The
// tests on EFF_TYPE, ACT_ID and EFF_DATE sit in the join conditions for that reason: in the WHERE
// clause they would drop the categories without a matching row.
std::vector<HeadcountRow> readHeadcounts(
    db::Transaction& read, db::Database& stock, int activity, const QDate& day)
{
    std::vector<HeadcountRow> rows;
    db::Query q(read, stock,
        QStringLiteral(
            "SELECT C.CAT_REGIME, C.CAT_LIBELLE, E.EFF_NBTMIDI, E.EFF_NBTSOIR, F.EFF_NBRMIDI, "
            "F.EFF_NBRSOIR, C.CAT_CODE FROM CATEGORIE C "
            "LEFT OUTER JOIN EFFECTIF E ON C.CAT_CODE = E.CAT_CODE AND E.EFF_TYPE = 'T' "
            "AND E.ACT_ID = :ACT "
            "LEFT OUTER JOIN EFFECTIF F ON C.CAT_CODE = F.CAT_CODE AND F.EFF_TYPE = 'J' "
            "AND F.ACT_ID = :ACT AND F.EFF_DATE = :JOUR "
            "WHERE (C.CAT_REGIME = 'F' AND C.CAT_TYPE = '1') OR (C.CAT_REGIME = 'F' AND "
            "C.CAT_TYPE = '4') OR (C.CAT_REGIME = 'T' AND C.CAT_TYPE = '2') "
            "OR (C.CAT_REGIME = 'T' AND C.CAT_TYPE = '4') ORDER BY C.CAT_CODE"),
        QStringLiteral("ibqryCat"));
    q.setParam(kAct, activity);
    q.setParam(kDay, day);
    const auto whole = [&q](int i) { return q.field(i).isNull() ? 0 : q.field(i).toInt(); };
    for (q.open(); !q.eof(); q.next()) {
        HeadcountRow r;
        r.regime = q.field(0).toString().trimmed();
        r.label = q.field(1).toString().trimmed();
        r.theoreticalLunch = whole(2);
        r.theoreticalDinner = whole(3);
        // The real counts are turned into text because the grid cells hold what is typed. A
        // category without a "J" row shows "0" in both cells, the very pair that storedRow leaves
        // out, so saving an untouched row creates nothing.
        r.realLunch = QString::number(whole(4));
        r.realDinner = QString::number(whole(5));
        r.catCode = q.field(6).toInt();
        rows.push_back(r);
    }
    q.close();
    return rows;
}

// The join on the sheet's date means that a day without a sheet simply gives the empty layout.
Dishes readDishes(db::Transaction& read, db::Database& stock, const QDate& day)
{
    Dishes dishes = emptyDishes();
    db::Query q(read, stock,
        QStringLiteral("SELECT M.MEN_TYPEREPAS, M.MEN_NUMLIGNE, M.MEN_PLAT FROM MENU M "
                       "JOIN FCJ J ON M.FCJ_ID = J.FCJ_ID WHERE J.FCJ_DATE = :JOUR"),
        QStringLiteral("ibdsmenaff"));
    q.setParam(kDay, day);
    for (q.open(); !q.eof(); q.next()) {
        const int type = q.field(0).toInt();
        const int line = q.field(1).toInt();
        if (type >= 1 && type <= kMealTypes && line >= 1 && line <= kDishLines[type - 1])
            dishes[type - 1][line - 1] = q.field(2).toString();
    }
    q.close();
    return dishes;
}

// A plain read that takes no lock. Code that goes on to change the sheet uses lockedSheetOf
// instead.
std::optional<int> sheetOf(db::Transaction& read, db::Database& stock, const QDate& day)
{
    return sheetId(read, stock, day);
}

// Strictly later dates only, so the day's own sheet does not count.
bool laterSheetExists(db::Transaction& read, db::Database& stock, const QDate& day)
{
    return count(read, stock, QStringLiteral("SELECT COUNT(*) FROM FCJ WHERE FCJ_DATE > :JOUR"),
               { { kDay, day } }, QStringLiteral("ibdsmajfcj"))
        > 0;
}

// Runs the checks in a fixed order and returns the code of the first that fails: earlier exits
// still unmarked, then the exits of the day, then the numbers of sheets per month. An empty string
// means the sheet may be made.
QString newSheetRefusal(
    db::Transaction& read, db::Database& stock, const QDate& day, int activity, int year)
{
    const db::Query::Params params { { kAct, activity }, { kDay, day } };
    const QString movements = QStringLiteral("ibdsmvtmaj");
    // In SQL a comparison with null is not true, so movements whose MVT_TYPESORTIE is null are not
    // counted here, nor are zero or negative quantities.
    if (count(read, stock,
            QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE ACT_ID = :ACT "
                           "AND MVT_EDFCJ = 'N' AND MVT_TYPE <> 'C' AND MVT_TYPE <> 'E' "
                           "AND MVT_TYPESORTIE <> '2' AND MVT_QUANTITE > 0 AND MVT_DATE < :JOUR"),
            params, movements)
        > 0)
        return QStringLiteral("FCJ_001");

    // From 2007, non-food exits of earlier days that no sheet has taken are enough to justify a
    // sheet, so the day then needs no food exit of its own. If one of those earlier dates also had
    // food exits, the answer is FCJ_014 instead.
    bool testDayExits = true;
    if (year >= 2007) {
        std::vector<QDate> otherDates;
        db::Query q(read, stock,
            QStringLiteral("SELECT DISTINCT MVT_DATE FROM MOUVEMENT WHERE ACT_ID = :ACT "
                           "AND MVT_DATEFCJ IS NULL AND MVT_TYPE <> 'C' AND MVT_TYPE <> 'E' "
                           "AND MVT_TYPESORTIE = '2' AND MVT_DATE < :JOUR"),
            movements);
        q.setParams(params);
        for (q.open(); !q.eof(); q.next())
            otherDates.push_back(q.field(0).toDate());
        q.close();
        for (const QDate& date : otherDates)
            if (count(read, stock, kFoodExitsOfDay, { { kAct, activity }, { kDay, date } },
                    QStringLiteral("ibqrymvtsortie"))
                > 0)
                return QStringLiteral("FCJ_014");
        // Without such earlier exits the usual rule applies again, and a day without food exits is
        // refused with FCJ_002.
        testDayExits = otherDates.empty();
    }
    if (testDayExits && count(read, stock, kFoodExitsOfDay, params, movements) == 0)
        return QStringLiteral("FCJ_002");

    const auto bounds = readBounds(read, stock);
    const PeriodPlace place = placeInPeriods(day, bounds);
    const auto months = readTheoreticalMonths(read, stock);
    const int daysCurrent = daysOf(months, place);
    // Only a day in period 2 or 3 can have its previous month in another period, hence the 0
    // otherwise. For a day in the first month of period 2, when period 1 has ranks 1 to 4, the
    // previous month is period 1, rank 4.
    const PeriodPlace previous
        = previousMonth(place, place.period > 1 ? lastRankOf(months, place.period - 1) : 0);
    const int daysPrevious = daysOf(months, previous);

    // The bounds are stored in pairs, start then end: period 2 uses indexes 2 and 3. In no period
    // the index would be negative, so null dates are passed on instead.
    const QDate start = place.period ? bounds[2 * (place.period - 1)] : QDate();
    const QDate end = place.period ? bounds[2 * (place.period - 1) + 1] : QDate();
    // Stops before the day, so the sheet about to be made is not part of the number compared with
    // the theoretical days.
    const int sheetsCurrent = count(read, stock,
        QStringLiteral("SELECT COUNT(*) FROM FCJ WHERE FCJ_DATE < :JOUR AND FCJ_DATE >= :DEBUT"),
        { { kDay, day }, { QStringLiteral("DEBUT"), currentMonthCountStart(day, start, end) } },
        QStringLiteral("ibdsmajfcj"));
    int sheetsPrevious = 0;
    if (previous.period >= 1) {
        const DateRange range = monthDates(bounds[2 * (previous.period - 1)],
            bounds[2 * (previous.period - 1) + 1], previous.monthRank);
        // monthDates gives invalid dates for a rank outside the period; the count then stays 0
        // rather than being queried with null bounds. Unlike the count above, both ends are
        // included, since the whole month is over.
        if (range.first.isValid())
            sheetsPrevious = count(read, stock,
                QStringLiteral(
                    "SELECT COUNT(*) FROM FCJ WHERE FCJ_DATE <= :FIN AND FCJ_DATE >= :DEBUT"),
                { { QStringLiteral("FIN"), range.last }, { QStringLiteral("DEBUT"), range.first } },
                QStringLiteral("ibdsmajfcj"));
    }
    return monthCountRefusal(daysPrevious, sheetsPrevious, daysCurrent, sheetsCurrent);
}

// The first failing test decides: food exits of the day still unmarked, then no food exit at all,
// then no sheet stored for the date. An empty string allows the reprint.
QString reprintRefusal(db::Transaction& read, db::Database& stock, const QDate& day, int activity)
{
    const db::Query::Params params { { kAct, activity }, { kDay, day } };
    if (count(read, stock,
            QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE ACT_ID = :ACT AND MVT_EDFCJ = 'N' "
                           "AND MVT_DATE = :JOUR AND MVT_TYPE = 'S' AND MVT_TYPESORTIE = '1' "
                           "AND MVT_MVT_ID IS NULL"),
            params, QStringLiteral("ibdsmvtmaj"))
        > 0)
        return QStringLiteral("FCJ_010");
    if (count(read, stock, kFoodExitsOfDay, params, QStringLiteral("ibdsmvtmaj")) == 0)
        return QStringLiteral("FCJ_002");
    if (!sheetOf(read, stock, day))
        return QStringLiteral("FCJ_009");
    return {};
}

// Always returns six entries, so a caller can match them to lines by position. A null column or a
// missing row gives an empty string; the end test comes first so that no field is read without a
// row.
QStringList standardBreakfast(db::Transaction& read, db::Database& stock)
{
    db::Query q(read, stock,
        QStringLiteral("SELECT ETA_PETITDEJ1, ETA_PETITDEJ2, ETA_PETITDEJ3, ETA_PETITDEJ4, "
                       "ETA_PETITDEJ5, ETA_PETITDEJ6 FROM ETABLISSEMENT"),
        QStringLiteral("ibdsEtablissement"));
    QStringList lines;
    q.open();
    for (int i = 0; i < 6; ++i)
        lines << (q.eof() || q.field(i).isNull() ? QString() : q.field(i).toString().trimmed());
    q.close();
    return lines;
}

// Looks at corrections up to and including the day that still have the mark 'N', for activity 1.
// confirmSheet sets these same rows to 'O', after which they no longer show up here.
bool correctionsPending(db::Transaction& read, db::Database& stock, const QDate& day)
{
    return count(read, stock,
               QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE MVT_DATE <= :JOUR "
                              "AND MVT_EDFCJ = 'N' AND (MVT_TYPESORTIE = '1' OR MVT_TYPESORTIE "
                              "IS NULL) AND ACT_ID = 1 AND MVT_TYPE = 'C'"),
               { { kDay, day } }, QStringLiteral("ibqrymouv"))
        > 0;
}

namespace
{

// Replaces the day's "J" rows of `activity` by the rows to store; returns their totals.
std::pair<int, int> replaceRealRows(db::Save& save, db::Database& stock, const QDate& day,
    int activity, const std::vector<HeadcountRow>& rows)
{
    // Deleting first means that a category whose counts were set back to 0 loses its row, and that
    // saving the same day twice does not duplicate rows.
    db::Query removal(save.transaction(), stock,
        QStringLiteral("DELETE FROM EFFECTIF WHERE ACT_ID = :ACT AND EFF_TYPE = 'J' "
                       "AND EFF_DATE = :JOUR"),
        QStringLiteral("ibdseff"));
    removal.setParam(kAct, activity);
    removal.setParam(kDay, day);
    removal.execute();
    int lunches = 0;
    int dinners = 0;
    for (const auto& row : rows) {
        if (!storedRow(row))
            continue;
        db::Query insert(save.transaction(), stock,
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI, EFF_NBRSOIR) VALUES ('J', :CAT, :ACT, :JOUR, :MIDI, "
                           ":SOIR)"),
            QStringLiteral("ibdseff"));
        insert.setParam(QStringLiteral("CAT"), row.catCode);
        insert.setParam(kAct, activity);
        insert.setParam(kDay, day);
        insert.setParam(QStringLiteral("MIDI"), cellCount(row.realLunch));
        insert.setParam(QStringLiteral("SOIR"), cellCount(row.realDinner));
        insert.execute();
        // Summed from the same conversion as the stored values, so the returned totals equal what
        // the table now holds for the day. Rows that were skipped add nothing.
        lunches += cellCount(row.realLunch);
        dinners += cellCount(row.realDinner);
    }
    return { lunches, dinners };
}

// Sums the stored real headcounts of an activity, for one day or, with a null pointer, over all
// its days. An aggregate without GROUP BY always returns one row, so there is no end test; with
// nothing to sum its columns are null and become 0.
std::pair<int, int> realTotals(
    db::Transaction& t, db::Database& stock, int activity, const QDate* day)
{
    db::Query q(t, stock,
        QStringLiteral("SELECT SUM(EFF_NBRMIDI), SUM(EFF_NBRSOIR) FROM EFFECTIF "
                       "WHERE ACT_ID = :ACT AND EFF_TYPE = 'J'")
            + (day ? QStringLiteral(" AND EFF_DATE = :JOUR") : QString()),
        QStringLiteral("ibdseff"));
    q.setParam(kAct, activity);
    if (day)
        q.setParam(kDay, *day);
    q.open();
    const auto whole = [&q](int i) { return q.field(i).isNull() ? 0 : q.field(i).toInt(); };
    const std::pair<int, int> totals { whole(0), whole(1) };
    q.close();
    return totals;
}

// The sheet of `day`, its row locked in the save's lock order.
std::optional<int> lockedSheetOf(db::Save& save, db::Database& stock, const QDate& day)
{
    // The id comes from the locked row itself, so it cannot change or vanish between the lookup
    // and the write that follows in the same save.
    const std::optional<stock::LockedRow> row
        = stock::RunningFigureLocks(save, stock).feuilleJour(day);
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("FCJ_ID")).toInt();
}

// The establishment, locked first (unless the save holds it already): the movement engine
// holds it while it changes movement rows and draws their numbers, so a sheet's save and a
// movement save never overlap.
void lockEstablishment(db::Save& save, db::Database& stock)
{
    if (!stock::LockOrder::of(save).holds(stock::LockOrder::Stage::Establishment))
        stock::RunningFigureLocks(save, stock).etablissement();
}

} // namespace

// Creates the day's sheet, or overwrites it if there is one, and returns its FCJ_ID. Headcounts
// are replaced first because the sheet stores their totals; the dishes come last because they need
// the sheet's id.
int storeNewSheet(db::Save& save, db::Database& stock, const SheetInputs& in,
    const std::vector<HeadcountRow>& headcounts, const Dishes& dishes)
{
    // Refused before any lock is taken or row changed, so nothing has to be undone.
    if (dividesByZero(in.days))
        throw forms::SaveRefused(stock::TexteMessage(QStringLiteral("FCJ_004")));
    lockEstablishment(save, stock);
    const std::optional<int> existing = lockedSheetOf(save, stock, in.day);
    replaceRealRows(save, stock, in.day, in.activity, headcounts);
    // Read in the save's own transaction after the replacement, so the new rows are included. The
    // null day sums every day of the activity: 4000 lunches on other days and 120 today store
    // 4120.
    const auto [lunches, dinners] = realTotals(save.transaction(), stock, in.activity, nullptr);

    const QString columns = QStringLiteral(
        "FCJ_CONSOJOUR = :CONSOJOUR, FCJ_STOCK = :STOCK, FCJ_CONSO = :CONSO, "
        "FCJ_NBREPMIDI = :MIDI, FCJ_NBREPSOIR = :SOIR, FCJ_NBJFINTRIM = :FINTRIM, "
        "FCJ_NBJADATE = :ADATE, FCJ_CREDNOUF = :F, FCJ_CREDNOUPE = :PE, FCJ_CREDNOUCO = :CO, "
        "FCJ_CREDNOURF = :RF, FCJ_CREDNOUVF = :VF, FCJ_CREDNOUON = :ONI, FCJ_CREDNOUAR = :AR, "
        "FCJ_ENTREE_ED = :ED, FCJ_ENTREE_NED = :NED, FCJ_CREDNOU = :CREDNOU");
    // Both statements return FCJ_ID, so the id is read the same way whether the row was updated or
    // inserted. The update leaves FCJ_DATE alone, since the row was found by that date. A new
    // column must be added to both texts and to the parameters.
    db::Query row(save.transaction(), stock,
        existing ? QStringLiteral("UPDATE FCJ SET ") + columns
                + QStringLiteral(" WHERE FCJ_ID = :ID RETURNING FCJ_ID")
                 : QStringLiteral(
                     "INSERT INTO FCJ (FCJ_DATE, FCJ_CONSOJOUR, FCJ_STOCK, FCJ_CONSO, "
                     "FCJ_NBREPMIDI, FCJ_NBREPSOIR, FCJ_NBJFINTRIM, FCJ_NBJADATE, FCJ_CREDNOUF, "
                     "FCJ_CREDNOUPE, FCJ_CREDNOUCO, FCJ_CREDNOURF, FCJ_CREDNOUVF, FCJ_CREDNOUON, "
                     "FCJ_CREDNOUAR, FCJ_ENTREE_ED, FCJ_ENTREE_NED, FCJ_CREDNOU) VALUES (:JOUR, "
                     ":CONSOJOUR, :STOCK, :CONSO, :MIDI, :SOIR, :FINTRIM, :ADATE, :F, :PE, :CO, "
                     ":RF, :VF, :ONI, :AR, :ED, :NED, :CREDNOU) RETURNING FCJ_ID"),
        QStringLiteral("ibdsmajfcj"));
    // Each statement has just one of these two placeholders; the others are common to both and are
    // bound together below.
    if (existing)
        row.setParam(QStringLiteral("ID"), *existing);
    else
        row.setParam(kDay, in.day);
    const SheetCredits& c = in.credits;
    // The establishment's valuation code picks which stock figure is kept: "1" takes stockDP and
    // "2" takes stockPMP. Any other code, or an empty one, stores 0.
    double stockValue = 0;
    if (in.valuation == QStringLiteral("1"))
        stockValue = in.stockDP;
    else if (in.valuation == QStringLiteral("2"))
        stockValue = in.stockPMP;
    row.setParams({ { QStringLiteral("CONSOJOUR"), in.consumption },
        { QStringLiteral("STOCK"), stockValue },
        { QStringLiteral("CONSO"), in.foodExits + in.otherExits },
        { QStringLiteral("MIDI"), lunches }, { QStringLiteral("SOIR"), dinners },
        { QStringLiteral("FINTRIM"), in.days.toPeriodEnd }, { QStringLiteral("ADATE"), in.rank },
        { QStringLiteral("F"), c.f }, { QStringLiteral("PE"), c.pe },
        { QStringLiteral("CO"), c.co }, { QStringLiteral("RF"), c.rf },
        { QStringLiteral("VF"), c.vf }, { QStringLiteral("ONI"), c.on },
        { QStringLiteral("AR"), c.ar }, { QStringLiteral("ED"), in.entriesPrinted },
        { QStringLiteral("NED"), in.entriesNotPrinted },
        { QStringLiteral("CREDNOU"), c.detailed ? 0.0 : c.total } });
    row.execute();
    const int id = row.field(0).toInt();

    // The dishes are rewritten in full, so a line emptied since the last save disappears from the
    // table.
    db::Query removal(save.transaction(), stock,
        QStringLiteral("DELETE FROM MENU WHERE FCJ_ID = :ID"), QStringLiteral("IBdsMen"));
    removal.setParam(QStringLiteral("ID"), id);
    removal.execute();
    for (int type = 1; type <= kMealTypes; ++type) {
        const QStringList& lines = dishes[type - 1];
        for (int n = 1; n <= std::min<int>(lines.size(), kDishLines[type - 1]); ++n) {
            if (lines[n - 1].isEmpty())
                continue;
            db::Query dish(save.transaction(), stock,
                QStringLiteral("INSERT INTO MENU (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE, MEN_PLAT) "
                               "VALUES (:ID, :TYPE, :LIGNE, :PLAT)"),
                QStringLiteral("IBdsMen"));
            dish.setParams({ { QStringLiteral("ID"), id }, { QStringLiteral("TYPE"), type },
                { QStringLiteral("LIGNE"), n }, { QStringLiteral("PLAT"), lines[n - 1] } });
            dish.execute();
        }
    }
    return id;
}

// Counts the day once as a real operating day, then marks the movements the sheet has taken. The
// test for earlier marks must run before the updates, which set those very marks; in the other
// order the day would always look already counted.
Confirmation confirmSheet(db::Save& save, db::Database& stock, const QDate& day, int year)
{
    Confirmation done;
    db::Transaction& t = save.transaction();
    // Locked before anything is counted: the establishment, the day's sheet, then the month's
    // real days; a second confirmation of the same day waits here, then finds the day counted.
    lockEstablishment(save, stock);
    stock::RunningFigureLocks locks(save, stock);
    locks.feuilleJour(day);
    const PeriodPlace place = placeInPeriods(day, readBounds(t, stock));
    const std::optional<stock::LockedRow> realDays
        = locks.joursReels(1, place.period, place.monthRank);
    // The day was counted by an earlier confirmation of this date when one of the movements
    // carries its mark: the sheet's date (from 2007), or "O" on a food movement of the day.
    const int marked = count(t, stock,
        year >= 2007
            ? QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE MVT_DATEFCJ = :JOUR")
            : QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE MVT_EDFCJ = 'O' "
                             "AND MVT_DATE = :JOUR AND (MVT_TYPESORTIE = '1' OR MVT_TYPESORTIE "
                             "IS NULL) AND ACT_ID = 1"),
        { { kDay, day } }, QStringLiteral("ibdsmvtmaj"));
    // If the month has no real-days row there is nothing to increase: the movements are still
    // marked, but dayCounted is not set.
    if (marked == 0 && realDays) {
        const db::Value days = realDays->value(QStringLiteral("JRF_NBJRMOIS"));
        db::Query update(t, stock,
            QStringLiteral("UPDATE JOURSREELS SET JRF_NBJRMOIS = :N WHERE ACT_ID = 1 "
                           "AND JRF_NUMPER = :PER AND JRF_NUMMOIS = :MOI"),
            QStringLiteral("ibdsJoursreels"));
        // The new value is worked out here from the locked row, so no other save can change it in
        // between. A null count becomes 1, and 12 becomes 13.
        update.setParams({ { QStringLiteral("N"), (days.isNull() ? 0 : days.toInt()) + 1 },
            { QStringLiteral("PER"), place.period }, { QStringLiteral("MOI"), place.monthRank } });
        update.execute();
        done.dayCounted = true;
    }
    {
        // Takes unmarked movements up to the day, not just those of the day, so late entries for
        // earlier dates are covered too. There is no test on MVT_TYPE. From 2007 the sheet's date
        // is written in the same statement.
        db::Query marks(t, stock,
            QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'O'")
                + (year >= 2007 ? QStringLiteral(", MVT_DATEFCJ = :JOUR") : QString())
                + QStringLiteral(" WHERE MVT_EDFCJ = 'N' AND MVT_DATE <= :JOUR AND "
                                 "(MVT_TYPESORTIE = '1' OR MVT_TYPESORTIE IS NULL) AND ACT_ID = 1"),
            QStringLiteral("ibdsmvtmaj"));
        marks.setParam(kDay, day);
        marks.execute();
        done.movementsMarked = int(marks.rowsAffected());
    }
    // Non-food exits get only the sheet's date; their MVT_EDFCJ is left as it was. Those already
    // dated for an earlier sheet are excluded, so they stay with that sheet.
    if (year >= 2007) {
        db::Query others(t, stock,
            QStringLiteral("UPDATE MOUVEMENT SET MVT_DATEFCJ = :JOUR WHERE ACT_ID = 1 "
                           "AND MVT_TYPESORTIE = '2' AND (MVT_TYPE = 'S' OR (MVT_TYPE = 'C' AND "
                           "MVT_TYPECORR = 'S')) AND MVT_DATEFCJ IS NULL AND MVT_DATE <= :JOUR"),
            QStringLiteral("ibdsmvtmaj"));
        others.setParam(kDay, day);
        others.execute();
        done.otherExitsDated = int(others.rowsAffected());
    }
    return done;
}

// Sets the mark on the given movements alone, without writing a sheet date or counting a day. The
// establishment is locked even when the list is empty.
void markPrinted(db::Save& save, db::Database& stock, const std::vector<qint64>& ids)
{
    lockEstablishment(save, stock);
    for (const qint64 id : ids) {
        db::Query mark(save.transaction(), stock,
            QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'O' WHERE MVT_ID = :ID"),
            QStringLiteral("ibdsmvtmaj"));
        mark.setParam(QStringLiteral("ID"), id);
        mark.execute();
    }
}

// Replaces the real headcounts of a day that has a sheet, and carries the difference into the
// running totals. The sheet row is locked first; a day without one is refused with FCJ_009 before
// anything changes.
void correctHeadcounts(db::Save& save, db::Database& stock, const QDate& day, int activity,
    const std::vector<HeadcountRow>& rows)
{
    if (!lockedSheetOf(save, stock, day))
        throw forms::SaveRefused(stock::TexteMessage(QStringLiteral("FCJ_009")));
    // The old totals must be read before replaceRealRows deletes the rows they come from,
    // otherwise the difference would be wrong.
    const auto [oldLunches, oldDinners] = realTotals(save.transaction(), stock, activity, &day);
    const auto [lunches, dinners] = replaceRealRows(save, stock, day, activity, rows);
    // The stored totals run on from sheet to sheet, so the day's sheet and all later ones move by
    // the same amount. Correcting 120 lunches to 115 adds -5 to each. COALESCE is needed because
    // null plus a number stays null in SQL.
    db::Query shift(save.transaction(), stock,
        QStringLiteral("UPDATE FCJ SET FCJ_NBREPMIDI = COALESCE(FCJ_NBREPMIDI, 0) + :MIDI, "
                       "FCJ_NBREPSOIR = COALESCE(FCJ_NBREPSOIR, 0) + :SOIR "
                       "WHERE FCJ_DATE >= :JOUR"),
        QStringLiteral("ibdsmajfcj"));
    shift.setParams({ { QStringLiteral("MIDI"), lunches - oldLunches },
        { QStringLiteral("SOIR"), dinners - oldDinners }, { kDay, day } });
    shift.execute();
}

} // namespace budget
