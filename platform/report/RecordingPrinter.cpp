/*
 * Stands in for a printer by answering dialogs from a queue and keeping what it is sent. Each
 * dialog uses up one queued answer, and each job that succeeds is stored with its page numbers and
 * text.
 */
#include "platform/report/RecordingPrinter.h"

#include "platform/report/Document.h"
#include "platform/report/TextOutput.h"

namespace report
{

void RecordingPrinter::clear()
{
    answers_.clear();
    dialogs_.clear();
    jobs_.clear();
    failNext_ = false;
}

std::optional<PrintJob> RecordingPrinter::printDialog(const PrintJob& job, int pageCount, QWidget*)
{
    DialogAnswer answer { true, job.setup, job.fromPage, job.toPage };
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // Recorded before the answer is acted on, so cancelled dialogs are listed too.
    dialogs_.push_back(Dialog { job, pageCount, answer.accept });
    if (!answer.accept)
        return std::nullopt;
    PrintJob settled = job;
    settled.setup = answer.setup;
    settled.fromPage = answer.fromPage;
    settled.toPage = answer.toPage;
    return settled;
}

bool RecordingPrinter::print(const Document& document, const PrintJob& job)
{
    // The failure serves for one job, which leaves no record.
    if (failNext_) {
        failNext_ = false;
        return false;
    }
    Job record { job, document.pageCount(), {}, {} };
    const int first = std::max(1, job.fromPage);
    const int last
        = job.toPage > 0 ? std::min(job.toPage, document.pageCount()) : document.pageCount();
    // The range counts from 1 and the pages from 0. A range beyond the end records a job without
    // pages.
    for (int i = first; i <= last; ++i) {
        record.pageNumbers.push_back(document.pages[size_t(i - 1)].number);
        record.text += renderPage(document, i - 1);
    }
    jobs_.push_back(std::move(record));
    return true;
}

} // namespace report
