#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/report/Items.h"

namespace report
{

class Group;
class Report;

enum class BandType { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// A horizontal strip of the page that prints as a whole: it never splits over two pages.
//
// When a band prints: beforePrint runs (it may hide the band, change its height, set texts
// and visibility of items), then each item's onPrint, then the visible items are placed,
// then afterPrint. A band hidden by beforePrint takes no room and runs nothing further.
class Band
{
public:
    Band(Report& report, BandType type, const QString& name, double height, Group* group = nullptr);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandType type() const { return type_; }
    const QString& name() const { return name_; }
    Report& report() const { return *report_; }
    Group* group() const { return group_; }

    double height; // mm
    bool visible = true;
    std::function<void()> beforePrint;
    std::function<void()> afterPrint;

    Label& addLabel(const QString& name, const Rect& rect, const QString& caption = {});
    // pipeline nullptr: the report's pipeline.
    DBText& addDBText(
        const QString& name, const Rect& rect, const QString& field, Pipeline* pipeline = nullptr);
    Variable& addVariable(const QString& name, const Rect& rect,
        Variable::DataType type = Variable::DataType::Double);
    DBCalc& addDBCalc(const QString& name, const Rect& rect, const QString& field,
        DBCalc::Kind kind = DBCalc::Kind::Sum, Group* resetGroup = nullptr,
        Pipeline* pipeline = nullptr);
    SystemValue& addSystemValue(const QString& name, const Rect& rect, SystemValue::Kind kind);
    Line& addLine(const QString& name, const Rect& rect, bool vertical = false);
    Shape& addShape(const QString& name, const Rect& rect);
    Image& addImage(const QString& name, const Rect& rect, const QImage& image);

    const std::vector<std::unique_ptr<Item>>& items() const { return items_; }

private:
    template <class T, class... Args> T& add(Args&&... args);

    friend class Engine;
    int docName_ = -1; // index of the name in the document being laid out
    Report* report_;
    BandType type_;
    QString name_;
    Group* group_;
    std::vector<std::unique_ptr<Item>> items_;
};

// A break of the records on the value of a field: a header band before the first record
// of each run of equal values and a footer band after its last. A band of height 0 takes
// no room (its events still run).
class Group
{
public:
    Group(Report& report, const QString& name, const QString& keyField);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    const QString& name() const { return name_; }
    Band& header() { return *header_; }
    Band& footer() { return *footer_; }

    QString keyField; // a field of the report's pipeline

    bool newPage = false; // each group starts on a page of its own
    bool resetPageNumber = false; // each group numbers its pages from 1 (implies newPage)
    bool keepTogether = false; // a group that would straddle a page starts on the next one
    bool reprintHeader = false; // the header prints again at the top of a continued page

private:
    QString name_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
};

} // namespace report
