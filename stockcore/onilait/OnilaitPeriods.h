#pragma once
#include <QDate>
#include <QString>

#include <vector>

// The milk-subsidy editions' half-years and the per-code figures of the subsidy table.
namespace stock
{

// One line of the period list of a milk-subsidy viewer.
struct OnilaitPeriod {
    QString text; // the line shown in the list
    QString firstDay; // "1er janvier 2026", for the report's header
    QString lastDay; // "31 juillet 2026"
    QDate start; // d1
    QDate end; // d2, included
    int counters = 1; // the counters of ONILAIT that hold its entries: 1, 2 or 3
};

// Which viewer lists the periods: their first lines are worded differently.
enum class OnilaitList { Entries, Table };

// The periods offered for the year: January to July and August to December. An
// establishment whose academy counts July apart (julyMilkApart, PeriodRules.h) has its July
// entries in the counters of period 3, so for it the first half-year ends on 30 June and July
// is offered as a third line; the lines then match the counters the entries went to.
std::vector<OnilaitPeriod> onilaitPeriods(int year, int academyCode, OnilaitList list);

// The figures of one code over one period, from its counters: b entered for beneficiaries
// only, t for all consumers, r not declared (used to prepare meals).
struct OnilaitFigures {
    double delivered = 0; // E = b + t + r
    double preparation = 0; // F = r
    double remaining = 0; // F' = E - F
    double nonBeneficiary = 0; // F'' = t x other meals / all meals (0 without meals)
    double eligible = 0; // G = F' - F''
    double aid = 0; // G x aid per unit
};
OnilaitFigures onilaitFigures(
    double b, double t, double r, double aidPerUnit, qint64 otherMeals, qint64 allMeals);

// The period's total aid with one more code: the code's aid is rounded to 4 decimals
// before it is added.
double addOnilaitAid(double total, double aid);

// The unit sign printed beside the quantities of a code: "kg", "l" or "u.".
QString onilaitUnitSign(const QString& unit);

} // namespace stock
