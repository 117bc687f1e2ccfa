#pragma once
#include <QImage>
#include <QString>

#include <functional>

#include "platform/db/Value.h"
#include "platform/report/Types.h"

namespace report
{

class Band;
class Group;
class Pipeline;
class Report;

// Something a band prints. Positions are millimetres from the band's top left corner.
// Every item has a name unique in its report, by which holders and tests find it.
//
// onPrint runs each time the item's band prints, before the item is drawn, also while
// the item is invisible: handlers that keep running totals hang there.
class Item
{
public:
    enum class Type { Label, DBText, Variable, DBCalc, SystemValue, Line, Shape, Image };

    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Type type() const { return type_; }
    const QString& name() const { return name_; }
    Band& band() const { return *band_; }
    bool isText() const { return type_ <= Type::SystemValue; }

    Rect rect;
    bool visible = true;
    std::function<void()> onPrint;

protected:
    Item(Type type, Band& band, const QString& name, const Rect& rect);

private:
    friend class Engine;
    int docName_ = -1; // index of the name in the document being laid out
    Type type_;
    Band* band_;
    QString name_;
};

// An item that prints one text.
class TextItem : public Item
{
public:
    Font font;
    Align align = Align::Left;
    bool wordWrap = false; // several lines within the item's width
    // Number pattern ("#,0.00;-#,0.00", see core::formatFloat) or date pattern ("dd/mm/yyyy",
    // "dddd d mmmm yyyy") applied to the item's value.
    QString displayFormat;

    // The text the item prints now.
    virtual QString text() const = 0;
    // Appends that text to `out`.
    virtual void appendText(QString& out) const { out += text(); }

protected:
    using Item::Item;
};

// A fixed text, which handlers may change.
class Label : public TextItem
{
public:
    Label(Band& band, const QString& name, const Rect& rect, const QString& caption);
    QString caption;
    QString text() const override { return caption; }
    void appendText(QString& out) const override { out += caption; }
};

// The value of a field of a pipeline (the report's own unless another is given).
class DBText : public TextItem
{
public:
    DBText(Band& band, const QString& name, const Rect& rect, const QString& field,
        Pipeline* pipeline);
    QString field;
    Pipeline* pipeline; // nullptr: the report's pipeline
    db::Value value() const;
    QString text() const override;

private:
    friend class Engine;
    mutable Pipeline* resolvedPipeline_ = nullptr;
    mutable int fieldIndex_ = -1;
};

// A value that handlers compute and set.
class Variable : public TextItem
{
public:
    enum class DataType { Text, Integer, Double, Date };
    Variable(Band& band, const QString& name, const Rect& rect, DataType dataType);
    DataType dataType;
    db::Value value;
    double toDouble() const { return value.toDouble(); }
    QString text() const override;
};

// A sum, count, minimum, maximum or average of a field over the records walked, from the
// start of the report or of a group.
class DBCalc : public TextItem
{
public:
    enum class Kind { Sum, Count, Min, Max, Average };
    DBCalc(Band& band, const QString& name, const Rect& rect, const QString& field, Kind kind,
        Group* resetGroup, Pipeline* pipeline);
    QString field;
    Kind kind;
    Group* resetGroup; // nullptr: over the whole report
    Pipeline* pipeline; // nullptr: the report's pipeline
    double value() const;
    QString text() const override;

private:
    friend class Engine;
    void reset();
    void add(const db::Value& v);
    double sum_ = 0;
    double min_ = 0;
    double max_ = 0;
    int count_ = 0; // records walked
    int nonNull_ = 0; // values counted in sum and average
    mutable Pipeline* resolvedPipeline_ = nullptr;
    mutable int fieldIndex_ = -1;
};

// A value the engine knows: page number, page count, date of printing.
class SystemValue : public TextItem
{
public:
    enum class Kind { PageNumber, PageCount, PrintDate, PrintDateTime };
    SystemValue(Band& band, const QString& name, const Rect& rect, Kind kind);
    Kind kind;
    QString text() const override; // the page figures are settled once the pages are known
};

// A straight line along the top edge of its rectangle, or its left edge when vertical.
class Line : public Item
{
public:
    Line(Band& band, const QString& name, const Rect& rect, bool vertical);
    bool vertical;
    double weight = 0.75; // points
    QColor color = Qt::black;
};

// A rectangle, with rounded corners when radius > 0.
class Shape : public Item
{
public:
    Shape(Band& band, const QString& name, const Rect& rect);
    double weight = 0.75; // points; 0 draws no frame
    double radius = 0; // mm
    QColor color = Qt::black;
    QColor fill = Qt::transparent;
};

// A picture scaled into its rectangle, keeping its proportions.
class Image : public Item
{
public:
    Image(Band& band, const QString& name, const Rect& rect, const QImage& image);
    QImage image;
};

// Formats a value with a display pattern: numbers with the suite's number patterns
// (decimal comma, no-break space between thousands), dates with a date pattern or as
// dd/mm/yyyy, texts as they are.
QString formatValue(const db::Value& value, const QString& displayFormat);

} // namespace report
