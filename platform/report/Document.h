#pragma once
#include <QImage>
#include <QString>

#include <vector>

#include "platform/report/Types.h"

namespace report
{

// The pen and brush of a line or frame.
struct Stroke {
    double weight = 0; // points
    double radius = 0; // mm (frames)
    QColor color;
    QColor fill;
    bool operator==(const Stroke& o) const = default;
};

// One thing drawn on a page, in page coordinates (mm from the paper's top left corner).
// Kept small: a long list holds hundreds of thousands.
struct Element {
    enum class Kind : quint8 { Text, Line, Rect, Image };
    // A page figure settled once the pages are known; `text` holds its display format
    // until then.
    enum class Deferred : quint8 { None, PageNumber, PageCount };
    Kind kind = Kind::Text;
    Deferred deferred = Deferred::None;
    Align align = Align::Left;
    bool wordWrap = false;
    qint16 font = -1; // index in Document::fonts (texts)
    qint16 stroke = -1; // index in Document::strokes (lines and frames)
    qint32 image = -1; // index in Document::images
    qint32 band = -1; // index in Document::names
    qint32 item = -1; // index in Document::names
    // The text, a part of Document::texts (see Document::textOf).
    qint32 textAt = 0;
    qint32 textLength = 0;
    Rect rect;
};

struct Page {
    int number = 1; // the number printed on it (restarts where a group asks)
    std::vector<Element> elements;
};

// The pages of one run of a report, laid out once and replayed by every output.
struct Document {
    QString name; // the report's name
    QString title; // window and job title
    PageSetup page;
    std::vector<Page> pages;
    std::vector<Font> fonts;
    std::vector<Stroke> strokes;
    std::vector<QImage> images;
    std::vector<QString> names; // of bands and items
    // The texts of the elements end to end, so that a long list holds them in one block
    // rather than one string each.
    QString texts;

    int pageCount() const { return int(pages.size()); }
    const QString& bandOf(const Element& e) const { return names[size_t(e.band)]; }
    const QString& itemOf(const Element& e) const { return names[size_t(e.item)]; }
    QStringView textOf(const Element& e) const
    {
        return QStringView(texts).mid(e.textAt, e.textLength);
    }
    // Gives an element a new text.
    void setText(Element& e, QStringView text);
    int fontIndex(const Font& f);
    int strokeIndex(const Stroke& s);
};

} // namespace report
