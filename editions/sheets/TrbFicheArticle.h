#pragma once
#include <QDate>
#include <QString>

#include <vector>

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "stockcore/ui/ReportHolder.h"

namespace report
{
class Label;
class Variable;
} // namespace report

namespace stock
{

// What an article card prints: all articles by label (0) or by code (1), or one article (2)
// by its code; a new card (the movements not yet on a card) or a re-edition.
struct ArticleCardChoice {
    int edition = 0;
    QDate start;
    QDate end;
    bool newCard = true;
    bool pageBreak = false;
    QString articleCode;
};

// The article card ("FICHE ARTICLE"): article by article, the movements of the period in
// two column groups, entries and exits, with the stock before the first of them, the totals
// of the period, the new stock and, for a new card, its value at the current price. Its
// creation reads the movements on the main data module's ibtArticles and leaves the modal
// result at OK, or at Abort after a message (G_009 when there is nothing to print).
class TrbFicheArticle : public ReportHolder
{
public:
    TrbFicheArticle(WorkingState& state, TdmMain& dm, const ArticleCardChoice& choice);

    report::Report& report() { return ppReportFicheArticle; }
    // The movements the card prints, in print order.
    const std::vector<qint64>& movements() const { return movements_; }

    // The statement of the choices (parameters :datedebut, :datefin, :edf and, for one
    // article, :art).
    static QString statement(const ArticleCardChoice& choice);

private:
    void buildReport();
    void ppGroupHeaderBeforePrint();
    void ppDetailBand1BeforePrint();
    void ppDetailBand1AfterPrint();
    void ppGroupFooterBeforePrint();
    void ppGroupFooterAfterPrint();
    bool entrySide() const;

    ArticleCardChoice choice_;
    db::DataSet ibdsArticles;
    report::DataSetPipeline ppDBPipelineArticles;
    report::Report ppReportFicheArticle;
    std::vector<qint64> movements_;

    // The totals of the article being printed.
    double entryQty_ = 0, entryAmt_ = 0, contractQty_ = 0, contractAmt_ = 0, milkQty_ = 0,
           milkAmt_ = 0, exitQty_ = 0, exitAmt_ = 0, newStock_ = 0;

    struct Cells {
        report::Label* marker = nullptr;
        report::Variable* entryQty = nullptr;
        report::Variable* entryPU = nullptr;
        report::Variable* entryAmt = nullptr;
        report::Variable* exitQty = nullptr;
        report::Variable* exitPU = nullptr;
        report::Variable* exitAmt = nullptr;
        report::Variable* totals[8] = {};
        report::Variable* newStock = nullptr;
        report::Variable* price = nullptr;
        report::Variable* value = nullptr;
        report::Label* onilait[2] = {};
    } cells_;
};

} // namespace stock
