#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace report
{

struct Document;
class Report;

// The screen preview of laid-out pages (maximised), from which the user may print them.
//
// Controls, by object name: btnPrint, btnFirst, btnPrior, btnNext, btnLast, lblPage
// ("Page n / m"), btnWholePage, btnPageWidth, btnZoom100, btnClose.
class PreviewDialog : public QDialog
{
public:
    PreviewDialog(Report& report, const Document& document, QWidget* parent = nullptr);

    int currentPage() const { return page_; } // 0-based
    void showPage(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Zoom { WholePage, PageWidth, Actual };
    void setZoom(Zoom zoom);
    void render();
    void printPages();

    Report& report_;
    const Document& doc_;
    int page_ = 0;
    Zoom zoom_ = Zoom::PageWidth;
    QScrollArea* area_;
    QLabel* canvas_;
    QLabel* lblPage_;
    QPushButton* btnFirst_;
    QPushButton* btnPrior_;
    QPushButton* btnNext_;
    QPushButton* btnLast_;
};

// Shows the preview modally through the modal seam.
void showPreview(Report& report, const Document& document, QWidget* parent);

} // namespace report
