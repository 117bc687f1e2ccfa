#pragma once
#include <QString>

#include <deque>
#include <vector>

#include "platform/report/Printer.h"

namespace report
{

// A printer for tests: it answers the print dialogs as told and records every dialog and
// every job, with the text rendering of the pages it received. Put it in place with
// UsePrinter around the code under test.
//
//   report::RecordingPrinter printer;
//   report::UsePrinter use(printer);
//   printer.cancelNextDialog();
//   ... the holder prints ...
//   EXPECT_EQ(printer.dialogs().size(), 1u);
//   EXPECT_TRUE(printer.jobs().empty());
class RecordingPrinter : public Printer
{
public:
    struct DialogAnswer {
        bool accept = true;
        PrinterSetup setup; // the printer chosen (accepted dialogs)
        int fromPage = 1;
        int toPage = 0; // 0: all pages
    };
    struct Dialog {
        PrintJob proposed; // the job as the report offered it (its carried printer setup)
        int pageCount = 0; // pages known when asked (0 before the layout)
        bool accepted = false;
    };
    struct Job {
        PrintJob job;
        int documentPages = 0;
        std::vector<int> pageNumbers; // numbers printed on the pages sent
        QString text; // text rendering of the pages sent
    };

    // Answers of the next dialogs, in order; with none left a dialog is accepted as proposed.
    void answerDialog(const DialogAnswer& answer) { answers_.push_back(answer); }
    void cancelNextDialog() { answers_.push_back(DialogAnswer { false, {}, 1, 0 }); }
    // The next job fails to start, as with a printer that is off.
    void failNextJob() { failNext_ = true; }

    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    const std::vector<Job>& jobs() const { return jobs_; }
    void clear();

    std::optional<PrintJob> printDialog(
        const PrintJob& job, int pageCount, QWidget* parent) override;
    bool print(const Document& document, const PrintJob& job) override;

private:
    std::deque<DialogAnswer> answers_;
    std::vector<Dialog> dialogs_;
    std::vector<Job> jobs_;
    bool failNext_ = false;
};

} // namespace report
