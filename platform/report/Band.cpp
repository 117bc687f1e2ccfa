/*
 * Builds the bands of a report and fills them with items, and gives each group its header and
 * footer bands. The typed add methods differ only in what they hand to add(), which creates the
 * item, refuses a name the report already has and keeps ownership; callers get a reference to set
 * up further.
 */
#include "platform/report/Band.h"

#include "platform/report/Report.h"

namespace report
{

Band::Band(Report& report, BandType type, const QString& name, double height, Group* group)
    : height(height)
    , report_(&report)
    , type_(type)
    , name_(name)
    , group_(group)
{
}

template <class T, class... Args> T& Band::add(Args&&... args)
{
    // Built before the check: on a duplicate name the throw frees the item and the band stays as
    // it was.
    auto item = std::make_unique<T>(*this, std::forward<Args>(args)...);
    if (report_->findItem(item->name()))
        throw std::logic_error(
            ("report " + report_->name() + ": two items named " + item->name()).toStdString());
    // The vector holds pointers, so this reference stays valid when later items make it grow.
    T& ref = *item;
    items_.push_back(std::move(item));
    return ref;
}

Label& Band::addLabel(const QString& name, const Rect& rect, const QString& caption)
{
    return add<Label>(name, rect, caption);
}

DBText& Band::addDBText(
    const QString& name, const Rect& rect, const QString& field, Pipeline* pipeline)
{
    return add<DBText>(name, rect, field, pipeline);
}

Variable& Band::addVariable(const QString& name, const Rect& rect, Variable::DataType type)
{
    return add<Variable>(name, rect, type);
}

DBCalc& Band::addDBCalc(const QString& name, const Rect& rect, const QString& field,
    DBCalc::Kind kind, Group* resetGroup, Pipeline* pipeline)
{
    return add<DBCalc>(name, rect, field, kind, resetGroup, pipeline);
}

SystemValue& Band::addSystemValue(const QString& name, const Rect& rect, SystemValue::Kind kind)
{
    return add<SystemValue>(name, rect, kind);
}

Line& Band::addLine(const QString& name, const Rect& rect, bool vertical)
{
    return add<Line>(name, rect, vertical);
}

Shape& Band::addShape(const QString& name, const Rect& rect)
{
    return add<Shape>(name, rect);
}

Image& Band::addImage(const QString& name, const Rect& rect, const QImage& image)
{
    return add<Image>(name, rect, image);
}

// A group named Client gets the bands ClientHeader and ClientFooter, both of height 0 until a
// height is set.
Group::Group(Report& report, const QString& name, const QString& keyField)
    : keyField(keyField)
    , name_(name)
    , header_(std::make_unique<Band>(
          report, BandType::GroupHeader, name + QStringLiteral("Header"), 0, this))
    , footer_(std::make_unique<Band>(
          report, BandType::GroupFooter, name + QStringLiteral("Footer"), 0, this))
{
}

} // namespace report
