#include "platform/report/PdfOutput.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"

namespace report
{

bool writePdf(const Document& document, const QString& path, int first, int last)
{
    first = std::max(1, first);
    last = last > 0 ? std::min(last, document.pageCount()) : document.pageCount();
    prepareForManyPages();
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Torvel"));
    writer.setTitle(document.title);
    writer.setResolution(600);
    writer.setPageLayout(pageLayoutOf(document.page));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PagePainter pages(document, painter);
    for (int i = first; i <= last; ++i) {
        if (i > first && !writer.newPage())
            return false;
        pages.paint(i - 1);
    }
    return painter.end();
}

} // namespace report
