#pragma once
#include <QColor>
#include <QString>

namespace report
{

// Lengths are millimetres throughout; font sizes are points.

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 6.35;
    double top = 6.35;
    double right = 6.35;
    double bottom = 6.35;
};

// The paper of a report: A4 unless told otherwise, in the orientation asked.
struct PageSetup {
    double paperWidth = 210; // portrait width
    double paperHeight = 297; // portrait height
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    double width() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
    double height() const
    {
        return orientation == Orientation::Portrait ? paperHeight : paperWidth;
    }
};

enum class Align : quint8 { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const Font& o) const = default;
};

// The font family that stands for a family a report names: the metric-compatible
// Liberation faces for Arial, Times New Roman and Courier New, so that columns keep
// their widths; other families as they are.
QString resolvedFamily(const QString& family);

} // namespace report
