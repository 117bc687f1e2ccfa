#pragma once
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "stockcore/base/StockValue.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace forms
{
class DBEdit;
class DBLookupComboBox;
class DBText;
} // namespace forms

namespace stock
{

struct ArticleEntry;
struct ArticleRefusal;
class ArticleTaxLists;
class TdmMain;
struct WorkingState;

// What the article list hands to the article dialog.
struct ArticleOpening {
    TaxRates rates; // the rates of the article's taxes as it stands (modification)
    double resteALivrer = 0; // the quantity ordered and not yet delivered
    bool codeModifiable = true; // the code may be typed (creation, or no movement at all)
};

// The dialog in which an article is created or modified, on the current row of the main
// data module's article dataset ibdsArticles (appended by the opener in creation). The
// opener sets WorkingState::FModeArticle: "C" creation, "M" modification.
//
// It keeps the establishment's stock totals right in the same save as the article: a stock
// taken over at creation adds its value (ETA_STOCKTTCINI, ETA_STOCKPMP, ETA_STOCKDP); a
// change of the taxes of an article that has stock revalues that stock in the totals. All or
// nothing. After a created article was saved, globale::gSignetArticle holds its key
// ({ART_ID}); after "Annuler" or any close without saving it is empty.
class TfmModifierArticle : public forms::Form
{
public:
    TfmModifierArticle(
        WorkingState& state, TdmMain& dm, const ArticleOpening& opening, QWidget* parent = nullptr);
    ~TfmModifierArticle() override;

    forms::DBEdit* dbedtCode;
    forms::DBText* dbtextCode;
    forms::DBEdit* dbedtLibelle;
    QTabWidget* pcArticle;
    QWidget* tshtStock;
    QWidget* tshtParametres;
    QWidget* tshtStatistiques;
    QComboBox* cbtva;
    QComboBox* cbtaxe;
    QComboBox* cbtaxem;
    QStackedWidget* nbkStock;
    QWidget* PageModif;
    QWidget* PageAjout;
    QGroupBox* grpModif;
    QLabel* lblHT;
    QLabel* lblTaxe;
    QLabel* lblTaxeMontant;
    QLabel* lblTVA;
    QLabel* lblTotal;
    QLabel* lblResteALivrer;
    QLabel* lblMarquePMP;
    QLabel* lblMarqueDP;
    QCheckBox* chkRepriseStock;
    QGroupBox* grpReprise;
    QLineEdit* edtPMP;
    QLineEdit* edtDP;
    QLineEdit* edtStock;
    QLabel* lblHTR;
    QLabel* lblTaxeR;
    QLabel* lblTaxeMontantR;
    QLabel* lblTVAR;
    QLabel* lblTotalR;
    QLabel* lblMarquePMPR;
    QLabel* lblMarqueDPR;
    forms::DBLookupComboBox* RxdblkcmbUnite;
    QPushButton* btnUM;
    forms::DBLookupComboBox* RxdblkcmbLocalisation;
    QPushButton* btnLoc;
    forms::DBEdit* dbedtObservation;
    forms::DBEdit* dbedtStockMini;
    forms::DBLookupComboBox* RxdblkcmbCodefou;
    forms::DBLookupComboBox* RxdblkcmbLibellefou;
    QPushButton* btnDernierFou;
    forms::DBEdit* dbedtReffou;
    QCheckBox* chkOnilait;
    QGroupBox* grpOnilait;
    forms::DBLookupComboBox* RxdblkcmbOnilait;
    forms::DBEdit* dbedtEqm;
    QLabel* lblMarche;
    QGroupBox* grpStatOnilait;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void chkOnilaitClick();
    void chkRepriseStockClick();
    void cbtvaChange();
    void cbtaxeChange();
    void edtPMPChange() { changementstock(); }
    void edtDPChange() { changementstock(); }
    void edtStockChange() { changementstock(); }
    void RxdblkcmbCodefouChange() { Changementfou(); }
    void RxdblkcmbLibellefouChange() { Changementfou(); }
    void RxdblkcmbCodefouDropDown();
    void RxdblkcmbLibellefouDropDown();
    void RxdblkcmbLibellefouExit();
    void btnUMClick();
    void btnLocClick();
    void btnDernierFouClick();

    // The take-over amounts (PageAjout) from the three edits and the chosen taxes.
    void changementstock();
    // The revaluation of the article's stock with the chosen taxes (PageModif).
    void changementstock2();
    // The supplier's article code follows the last supplier chosen.
    void Changementfou();
    // Rolls every family the dialog read back and opens the articles, parameters,
    // establishment and taxes again.
    void annule();

protected:
    void FormCreate();
    void abandon() override;

private:
    void buildStockPage();
    void buildParametersPage();
    void buildStatisticsPage();
    void prepareMode();
    ArticleStock storedStock() const;
    void showAmounts(
        const std::array<QLabel*, 5>& labels, const std::optional<StockAmounts>& amounts);
    void showOldValues();
    void showContract();
    void updateReffouAccess();
    bool creationMode() const;
    bool valuedAtLastPrice() const;
    QString amountText(double v) const;
    void refuse(const QString& code, QWidget* page, QWidget* control);
    void refuse(const ArticleRefusal& refusal);
    // What the OK checks, as the controls hold it.
    ArticleEntry enteredArticle() const;
    // The take-over's edits with the texts the checks left them.
    void showTakeOver(const ArticleEntry& entry);
    void orderSuppliers(bool byName);
    // A unit or a location created from its "+" button.
    template <typename Dialog>
    void createOnTheSpot(db::DataSet& list, forms::DBLookupComboBox* choice);
    std::optional<TakeOver> currentTakeOver() const;
    void saveCreation();
    void saveModification();
    // A save that failed: a code or label saved meanwhile elsewhere is refused as by the
    // checks; any other failure is reported, everything rolled back and the dialog closed.
    // Runs `write` through runStockSave; false when nothing was saved (the reason shown).
    bool save(const std::function<void(db::Save&)>& write);

    WorkingState& state_;
    TdmMain& dm_;
    ArticleOpening opening_;
    forms::DataSource dsArticles_;
    forms::DataSource dsUnite_;
    forms::DataSource dsLocalisation_;
    forms::DataSource dsFou_;
    forms::DataSource dsOnilait_;
    db::Transaction queries_; // the dialog's own reads
    std::unique_ptr<ArticleTaxLists> taxLists_;
    QString openingCode_;
    QString openingLabel_;
    QString codeValorisation_;
    QString supplierSql_; // the suppliers' statement before the lists reordered them
    double oldAtValuation_ = 0;
    double oldAtOther_ = 0;
    bool revalued_ = false; // the taxes were changed on an article with a valued stock
};

} // namespace stock
