#pragma once
#include <QString>

#include <optional>

// What the OK of the article dialog refuses, over the values read from its controls: no
// widget and no database here. The dialog runs them in this order, with its questions and
// the checks that read the database in between: entryRefusal, the questions about an empty
// location and an empty supplier, milkRefusal, the label already used, codeRefusal, the code
// already used.
namespace stock
{

// The values of the article dialog that its OK checks.
struct ArticleEntry {
    QString label; // ART_LIBELLE
    QString code; // ART_CODE
    bool codeTyped = false; // the code is typed: a creation, or an article without movement
    bool hasUnit = false; // UNI_ID
    bool hasVat = false; // a VAT chosen
    bool takeOver = false; // "Reprise de stock"
    QString stock; // the stock taken over, as typed
    QString pmp; // its weighted average price, as typed
    QString dp; // its last price, as typed
    bool milk = false; // "Onilait"
    bool hasMilkCategory = false; // LAI_ID
    double eqm = 0; // ART_EQM
};

// The page a refusal brings forward.
enum class ArticlePage { Unchanged, Stock, Parameters };

// The control a refusal gives the focus to.
enum class ArticleControl { Label, Code, Unit, Vat, Stock, Pmp, MilkCategory };

struct ArticleRefusal {
    QString message; // the code of the message shown
    ArticlePage page;
    ArticleControl control;

    bool operator==(const ArticleRefusal&) const = default;
};

// The label (ART_008), the unit (ART_009), the VAT (ART_010), then with a take-over its stock
// (ART_014) and a price (ART_015). On the way the take-over's texts become what the dialog
// shows after its OK: a blank stock reads "0.00"; past the stock, a blank price reads "0.00";
// past the prices, a price at 0 takes the text of the other one.
std::optional<ArticleRefusal> entryRefusal(ArticleEntry& entry);

// A milk subsidy article without its category or with an equivalence of 0 (ART_005).
std::optional<ArticleRefusal> milkRefusal(const ArticleEntry& entry);

// A code to type left blank (ART_007).
std::optional<ArticleRefusal> codeRefusal(const ArticleEntry& entry);

} // namespace stock
