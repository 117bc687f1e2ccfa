#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace report
{

struct Document;
class Report;

// The screen preview of laid-out pages, from which the user may print them. It opens maximised
// over the main window's work area (over the screen's available area when there is no main
// window), a whole page shown at that height.
//
// Controls, by object name: btnPrint, btnFirst, btnPrior, btnNext, btnLast, lblPage
// ("Page n / m"), btnWholePage, btnPageWidth, btnZoom100, btnClose.
class PreviewDialog : public QDialog
{
public:
    PreviewDialog(Report& report, const Document& document, QWidget* parent = nullptr);

    int currentPage() const { return page_; } // 0-based
    void showPage(int index);
    // Where the preview opens: the main window's work area, else the screen's available area.
    static QRect workArea(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Zoom { WholePage, PageWidth, Actual };
    void setZoom(Zoom zoom);
    void render();
    void printPages();

    Report& report_;
    const Document& doc_;
    int page_ = 0;
    Zoom zoom_ = Zoom::WholePage;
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
