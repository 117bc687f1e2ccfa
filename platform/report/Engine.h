#pragma once
#include <vector>

#include "platform/report/Document.h"

namespace report
{

class Band;
class DBCalc;
class Group;
class Report;

// One layout pass of a report: walks the pipeline, runs the handlers and places the
// bands on pages.
class Engine
{
public:
    explicit Engine(Report& report);
    // The pages; throws Aborted when a handler called Report::abort().
    Document run();

    struct Aborted {
    };

private:
    void fire(const std::function<void()>& handler);
    void startPage(bool restartNumbering);
    void finishPage();
    // Ends the page and starts the next; `overflow`: because a band did not fit.
    void newPage(bool restartNumbering, bool overflow);
    // Prints a band at the current position; `content` bands make the page "used", so
    // that a group asking for a new page breaks it.
    void printBand(Band& band, bool content);
    // Adds the elements of a band to the current page, at the band's own coordinates.
    void addElements(Band& band);
    // Moves the current page's elements from `first` on to a band placed at `top`.
    void place(size_t first, double top);
    void startGroup(size_t level);
    void endGroup(size_t level);
    size_t breakLevel(int row, int nextRow) const;
    void settlePageFigures();
    void nameBands();
    // The font's index in the document; most items print in the font of the one before.
    int fontIndex(const Font& font);

    Report& r_;
    Document doc_;
    double y_ = 0;
    double bottom_ = 0;
    bool content_ = false; // the current page holds bands other than its header and title
    bool inPageEdge_ = false; // placing a page header or footer
    std::vector<Group*> groups_;
    std::vector<int> keyFields_;
    std::vector<bool> open_;
    std::vector<DBCalc*> calcs_;
    std::vector<int> calcFields_;
    int lastFont_ = -1;

    // The group kept together that started on the current page below its top.
    struct Keep {
        bool active = false;
        size_t level = 0;
        size_t page = 0;
        size_t element = 0;
        double y = 0;
    } keep_;
};

} // namespace report
