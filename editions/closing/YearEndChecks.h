#pragma once
#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace db
{
class Transaction;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The editions still to print before the year may be closed, as the movements' print marks
// and the dates of the last inventory and list of fed headcounts tell. The food domain checks
// every sheet; the other domains only the inventory.
struct PendingEditions {
    bool fcj = false; // mandatory: food exits not on a daily sheet
    bool fca = false; // mandatory: other exits not on an other-exit sheet
    bool inventaire = false; // mandatory: movements or sheets after the last inventory
    bool ficheArticle = false;
    bool ficheFou = false;
    bool correction = false;
    bool effectifs = false;
    bool recap = false; // movements recorded since the last daily sheet
    bool creditZero = false; // the last daily sheet bears no food credit
    std::optional<QDate> lastSheet; // date of the last daily sheet
    bool anyMandatory() const { return fcj || fca || inventaire; }
    bool anyOptional() const { return ficheArticle || ficheFou || correction || effectifs; }
};
PendingEditions pendingEditions(db::Transaction& t, bool food);

// How the closing prints the food credit of the last daily sheet dated FDateCN, not called
// from the viewer (first layout when
// `firstLayout`): the budget reports register it at start-up. Nothing is printed while
// none is registered.
using FoodCreditPrinter
    = std::function<void(WorkingState& state, TdmMain& dm, bool firstLayout, QWidget* parent)>;
void setFoodCreditPrinter(FoodCreditPrinter printer);
const FoodCreditPrinter& foodCreditPrinter();

} // namespace stock
