/*
 * Shows laid-out pages one at a time in a dialog and lets the user print them. The buttons change
 * either the page or the zoom, and both paths end in a redraw of the current page as an image
 * sized for the scroll area. Resizing the viewport redraws it too. The dialog holds references to
 * the report and the document, so both must outlive it; printing goes back through the report with
 * the same pages.
 */
#include "platform/report/Preview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/Modal.h"
#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

namespace report
{

namespace
{

// The program's main window: the first one up the parents, else the one shown.
QMainWindow* mainWindow(QWidget* parent)
{
    // The search starts with the parent itself, which may be the main window.
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (auto* main = qobject_cast<QMainWindow*>(w))
            return main;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible())
            return main;
    return nullptr;
}

} // namespace

QRect PreviewDialog::workArea(QWidget* parent)
{
    if (const QMainWindow* main = mainWindow(parent))
        return QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
    // A parent without a main window still decides which screen is used; the fixed size serves
    // when there is no screen at all.
    const QScreen* screen = parent ? parent->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

PreviewDialog::PreviewDialog(Report& report, const Document& document, QWidget* parent)
    : QDialog(parent)
    , report_(report)
    , doc_(document)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(document.title);
    auto* layout = new QVBoxLayout(this);
    const forms::NamedButtons bar = forms::buttonRow(this,
        { { "btnPrint", QStringLiteral("&Imprimer") }, { "btnFirst", QStringLiteral("|<") },
            { "btnPrior", QStringLiteral("<") }, { "btnNext", QStringLiteral(">") },
            { "btnLast", QStringLiteral(">|") }, { "btnWholePage", QStringLiteral("Page entière") },
            { "btnPageWidth", QStringLiteral("Largeur de page") },
            { "btnZoom100", QStringLiteral("100 %") }, { "btnClose", QStringLiteral("&Fermer") } });
    // The buttons are taken by position, so these indexes must follow the order of the list above.
    QPushButton* print = bar.buttons[0];
    btnFirst_ = bar.buttons[1];
    btnPrior_ = bar.buttons[2];
    btnNext_ = bar.buttons[3];
    btnLast_ = bar.buttons[4];
    QPushButton* whole = bar.buttons[5];
    QPushButton* width = bar.buttons[6];
    QPushButton* actual = bar.buttons[7];
    QPushButton* close = bar.buttons[8];
    // The page number between the arrows, the close button apart at the end.
    lblPage_ = new QLabel(this);
    lblPage_->setObjectName(QStringLiteral("lblPage"));
    // Place 3 comes after print, first and prior, which puts the label just before the next
    // button.
    bar.layout->insertWidget(3, lblPage_);
    // The place of the close button is asked for after the label went in, since that insertion
    // moved it by one.
    bar.layout->insertStretch(bar.layout->indexOf(close));
    layout->addLayout(bar.layout);

    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setBackgroundRole(QPalette::Dark);
    canvas_ = new QLabel;
    canvas_->setObjectName(QStringLiteral("pageCanvas"));
    // The scroll area takes ownership of the canvas, which was made without a parent.
    area_->setWidget(canvas_);
    // Lets eventFilter see the viewport's resizes, which do not reach the dialog's own handlers.
    area_->viewport()->installEventFilter(this);
    layout->addWidget(area_, 1);

    connect(print, &QPushButton::clicked, this, [this] { printPages(); });
    connect(btnFirst_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(btnPrior_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(btnNext_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(btnLast_, &QPushButton::clicked, this, [this] { showPage(doc_.pageCount() - 1); });
    connect(whole, &QPushButton::clicked, this, [this] { setZoom(Zoom::WholePage); });
    connect(width, &QPushButton::clicked, this, [this] { setZoom(Zoom::PageWidth); });
    connect(actual, &QPushButton::clicked, this, [this] { setZoom(Zoom::Actual); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Maximised by the window manager where there is one; without one, the same size given.
    setGeometry(workArea(parent));
    setWindowState(windowState() | Qt::WindowMaximized);
    // Comes last because it uses the label, the arrows and the canvas made above.
    showPage(0);
}

void PreviewDialog::showPage(int index)
{
    // The inner max keeps the upper bound at 0 for an empty document, as clamp needs bounds in
    // order. With 5 pages, index 9 gives page 4 and -1 gives page 0.
    page_ = std::clamp(index, 0, std::max(0, doc_.pageCount() - 1));
    lblPage_->setText(QStringLiteral("Page %1 / %2").arg(page_ + 1).arg(doc_.pageCount()));
    btnFirst_->setEnabled(page_ > 0);
    btnPrior_->setEnabled(page_ > 0);
    btnNext_->setEnabled(page_ + 1 < doc_.pageCount());
    btnLast_->setEnabled(page_ + 1 < doc_.pageCount());
    render();
}

void PreviewDialog::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    render();
}

// The page follows the room the scroll area gives it, once laid out.
bool PreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport gets its real size only when the dialog is laid out, after the constructor's
    // first drawing, so the fitted zooms must be computed again here.
    if (watched == area_->viewport() && event->type() == QEvent::Resize)
        render();
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::render()
{
    // Without pages there is nothing to paint, and the canvas stays as it was.
    if (doc_.pageCount() == 0)
        return;
    const double widthMm = doc_.page.width();
    const double heightMm = doc_.page.height();
    // Keeps a few pixels free around the page, so that a fitted page stays smaller than the
    // viewport.
    const QSize view = area_->viewport()->size() - QSize(8, 8);
    // An inch is 25.4 mm: at 96 dots per inch this is about 3.78 dots per mm, and a page 210 mm
    // wide takes 793 pixels.
    double dotsPerMm = logicalDpiX() / 25.4;
    // A 210 by 297 mm page in a free view of 840 by 891 pixels gets 4 dots per mm for the page
    // width, but 3 for the whole page, the smaller of 4 and 3. The floor of 1 keeps the image from
    // vanishing while the viewport is tiny or its size less the margin is negative.
    if (zoom_ == Zoom::PageWidth)
        dotsPerMm = std::max(1.0, view.width() / widthMm);
    else if (zoom_ == Zoom::WholePage)
        dotsPerMm = std::max(1.0, std::min(view.width() / widthMm, view.height() / heightMm));
    QImage image(int(widthMm * dotsPerMm), int(heightMm * dotsPerMm), QImage::Format_RGB32);
    // Set before the painter is made, because QPainter takes the image's resolution for sizes
    // given in points.
    image.setDotsPerMeterX(int(dotsPerMm * 1000));
    image.setDotsPerMeterY(int(dotsPerMm * 1000));
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        PagePainter(doc_, painter).paint(page_);
    }
    canvas_->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the canvas is given the image's
    // size; scroll bars appear when that exceeds the viewport.
    canvas_->resize(image.size());
}

void PreviewDialog::printPages()
{
    // Prints the pages shown without running the layout again; the report's own setting decides
    // whether the print dialog appears.
    report_.printDocument(doc_, report_.showPrintDialog, this);
}

void showPreview(Report& report, const Document& document, QWidget* parent)
{
    PreviewDialog dialog(report, document, parent);
    forms::execModal(dialog);
}

} // namespace report
