#include "platform/report/PdfOutput.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"

namespace report
{

bool writePdf(const Document& document, const QString& path)
{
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
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !writer.newPage())
            return false;
        pages.paint(i);
    }
    return painter.end();
}

} // namespace report
