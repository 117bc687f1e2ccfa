/*
 * Lays a report out into a Document: run() walks the pipeline's rows, opens and closes groups
 * where their keys change, and prints bands down the page. printBand() turns a band's items into
 * elements in the band's own coordinates, starts a new page when the band would pass the bottom,
 * then shifts them into place. The methods share the cursor y_, the limit bottom_, the content_
 * flag and keep_, the start of a group that must not straddle pages. Page figures are filled in
 * last, once the page count is known.
 */
#include "platform/report/Engine.h"

#include "platform/core/NumberFormat.h"
#include "platform/report/Report.h"

namespace report
{

namespace
{

// Slack for rounding in summed heights: a band ending 0.0005 mm past the bottom still fits.
constexpr double kEpsilon = 0.001; // mm

// Group keys compare by value; dates as calendar days (comparing them as local date-times
// would consult the time zone at every row).
bool sameKey(const db::Value& a, const db::Value& b)
{
    using K = db::Value::Kind;
    if (a.kind() == K::Date && b.kind() == K::Date)
        return a.toDate() == b.toDate();
    if (a.kind() == K::Timestamp && b.kind() == K::Timestamp)
        return a.toTimestamp() == b.toTimestamp();
    if (a.kind() == K::Text && b.kind() == K::Text)
        return a.toString() == b.toString();
    // Values of different kinds, and the kinds not handled above, are left to Value's own
    // comparison.
    return a == b;
}

} // namespace

Engine::Engine(Report& report)
    : r_(report)
{
}

// The abort flag is read even when there is no handler, so an aborted report stops at the next
// band or item event. Aborted leaves run() uncaught.
void Engine::fire(const std::function<void()>& handler)
{
    if (handler)
        handler();
    if (r_.aborted_)
        throw Aborted {};
}

Document Engine::run()
{
    doc_ = Document {};
    // The cached index points into the font list just emptied, so it has to go with it.
    lastFont_ = -1;
    doc_.name = r_.name();
    doc_.title = r_.caption.isEmpty() ? r_.name() : r_.caption;
    doc_.page = r_.page;
    r_.pageNumber_ = 0;
    r_.absolutePage_ = 0;
    keep_ = {};

    fire(r_.beforePrint);
    nameBands();

    Pipeline* pipeline = r_.pipeline();
    for (auto& g : r_.groups_) {
        if (!pipeline)
            throw std::logic_error(
                ("report " + r_.name() + ": a group needs a pipeline").toStdString());
        groups_.push_back(g.get());
        keyFields_.push_back(pipeline->requireField(g->keyField));
    }
    open_.assign(groups_.size(), false);
    for (Item* item : r_.items()) {
        if (item->type() != Item::Type::DBCalc)
            continue;
        auto* calc = static_cast<DBCalc*>(item);
        Pipeline* p = calc->pipeline ? calc->pipeline : pipeline;
        if (!p)
            throw std::logic_error(
                ("report " + r_.name() + ": " + calc->name() + " needs a pipeline").toStdString());
        calc->reset();
        calc->resolvedPipeline_ = p;
        // A Count may do without a field: a negative index makes the row loop feed it the value 1
        // for each row.
        calc->fieldIndex_ = calc->kind == DBCalc::Kind::Count ? p->fieldIndex(calc->field)
                                                              : p->requireField(calc->field);
        calcs_.push_back(calc);
    }

    startPage(false);
    // Without a pipeline the detail prints once. With a pipeline but no detail the rows are still
    // walked, for the groups and the totals.
    if (Band* detail = r_.band(BandType::Detail); detail || pipeline) {
        const int rows = pipeline ? pipeline->recordCount() : 1;
        size_t level = 0; // groups from this level on start before the row
        for (int row = 0; row < rows; ++row) {
            if (pipeline)
                pipeline->moveTo(row);
            // The order within a row matters: groups start first, so that their resets come before
            // the row is added, and the totals are added before the detail, which can then show
            // them with its own row included.
            for (size_t l = level; l < groups_.size(); ++l)
                startGroup(l);
            for (DBCalc* calc : calcs_)
                calc->add(calc->fieldIndex_ >= 0 ? calc->resolvedPipeline_->value(calc->fieldIndex_)
                                                 : db::Value(1));
            if (detail)
                printBand(*detail, true);
            // Looks ahead without moving the pipeline, so footers print while it is still on the
            // group's last row. With three groups and a break at level 1, groups 2 and 1 end here,
            // then 1 and 2 start before the next row. After the last row level 0 ends them all.
            level = row + 1 < rows ? breakLevel(row, row + 1) : 0;
            for (size_t l = groups_.size(); l-- > level;)
                endGroup(l);
        }
    }
    if (Band* summary = r_.band(BandType::Summary))
        printBand(*summary, true);
    finishPage();
    settlePageFigures();
    return std::move(doc_);
}

// Gives bands and items their index in the document's names; it has to run before the first page,
// as elements copy these indexes.
void Engine::nameBands()
{
    auto name = [this](Band* band) {
        if (!band)
            return;
        doc_.names.push_back(band->name());
        band->docName_ = int(doc_.names.size()) - 1;
        for (auto& item : band->items()) {
            doc_.names.push_back(item->name());
            item->docName_ = int(doc_.names.size()) - 1;
        }
    };
    for (BandType t : { BandType::Title, BandType::PageHeader, BandType::Detail, BandType::Summary,
             BandType::PageFooter })
        name(r_.band(t));
    for (auto& g : r_.groups()) {
        name(&g->header());
        name(&g->footer());
    }
}

size_t Engine::breakLevel(int row, int nextRow) const
{
    Pipeline* p = r_.pipeline();
    // The outermost change wins: a new value at level 0 breaks the inner groups too, even if their
    // own keys are equal. With no change the result is the group count, and no group ends or
    // starts.
    for (size_t l = 0; l < groups_.size(); ++l)
        if (!sameKey(p->valueAt(row, keyFields_[l]), p->valueAt(nextRow, keyFields_[l])))
            return l;
    return groups_.size();
}

void Engine::startGroup(size_t level)
{
    Group& g = *groups_[level];
    for (DBCalc* calc : calcs_)
        if (calc->resetGroup == &g)
            calc->reset();
    // A page without content is used as it is, so the first group leaves no blank page before it;
    // at most its number goes back to 1.
    if ((g.newPage || g.resetPageNumber) && content_) {
        newPage(g.resetPageNumber, false);
    } else if (g.resetPageNumber) {
        doc_.pages.back().number = 1;
        r_.pageNumber_ = 1;
    }
    // Noted before the header prints, so the header moves along with its group. At the top of a
    // page moving would gain nothing, and a group inside one already kept leaves the outer mark in
    // place.
    if (g.keepTogether && content_ && !keep_.active)
        keep_ = { true, level, doc_.pages.size() - 1, doc_.pages.back().elements.size(), y_ };
    printBand(g.header(), true);
    // Set only after the header has printed: a header that itself overflows would otherwise be
    // reprinted on the new page and then printed again.
    open_[level] = true;
}

void Engine::endGroup(size_t level)
{
    printBand(groups_[level]->footer(), true);
    open_[level] = false;
    if (keep_.active && keep_.level == level)
        keep_.active = false;
}

void Engine::startPage(bool restartNumbering)
{
    ++r_.absolutePage_;
    r_.pageNumber_ = restartNumbering ? 1 : r_.pageNumber_ + 1;
    doc_.pages.push_back(Page { r_.pageNumber_, {} });
    if (doc_.pages.size() > 1)
        doc_.pages.back().elements.reserve(doc_.pages[doc_.pages.size() - 2].elements.size());
    const PageSetup& setup = r_.page;
    y_ = setup.margins.top;
    // The title, page header and reprinted headers leave this false, so a page holding only those
    // still counts as empty.
    content_ = false;
    Band* footer = r_.band(BandType::PageFooter);
    // With a page height of 297, a bottom margin of 10 and a footer of 8, bands may go down to
    // 279. The footer's beforePrint runs only when the page is finished, so hiding it there gives
    // no room back to the bands.
    bottom_ = setup.height() - setup.margins.bottom - (footer ? footer->height : 0);
    // Tests the absolute count, since the printed number can return to 1 on later pages.
    if (r_.absolutePage_ == 1) {
        if (Band* title = r_.band(BandType::Title))
            printBand(*title, false);
    }
    if (Band* header = r_.band(BandType::PageHeader)) {
        inPageEdge_ = true;
        printBand(*header, false);
        inPageEdge_ = false;
    }
}

void Engine::finishPage()
{
    Band* footer = r_.band(BandType::PageFooter);
    if (!footer)
        return;
    fire(footer->beforePrint);
    if (!footer->visible)
        return;
    inPageEdge_ = true;
    const size_t first = doc_.pages.back().elements.size();
    addElements(*footer);
    // The footer hangs from the bottom margin wherever the bands stopped, and y_ is left alone.
    place(first, r_.page.height() - r_.page.margins.bottom - footer->height);
    inPageEdge_ = false;
    fire(footer->afterPrint);
}

void Engine::newPage(bool restartNumbering, bool overflow)
{
    // A group kept together that began lower down on this page and overflows it moves whole
    // to the next page.
    std::vector<Element> moved;
    double movedHeight = 0;
    const bool moving = overflow && keep_.active && keep_.page == doc_.pages.size() - 1;
    if (moving) {
        auto& elements = doc_.pages.back().elements;
        moved.assign(std::make_move_iterator(elements.begin() + qsizetype(keep_.element)),
            std::make_move_iterator(elements.end()));
        // Must come before finishPage(), which appends the footer's elements to this same list.
        elements.erase(elements.begin() + qsizetype(keep_.element), elements.end());
        // Taken from the cursor, not the elements, so empty space counts. A group begun at 200
        // with y_ at 260 is 60 high; its element at 215 becomes 15, and on a new page free from 30
        // it lands at 45, with y_ at 90.
        movedHeight = y_ - keep_.y;
        // Back to the band's own coordinates: place() puts them on the new page.
        for (Element& e : moved) {
            e.rect.top -= keep_.y;
            e.rect.left -= r_.page.margins.left;
        }
    }
    finishPage();
    startPage(restartNumbering);
    // Headers of the groups in progress print again where they ask for it; a group being
    // moved brings its own header along.
    const size_t reprintUpTo = moving ? keep_.level : groups_.size();
    for (size_t l = 0; l < reprintUpTo; ++l)
        if (open_[l] && groups_[l]->reprintHeader)
            printBand(groups_[l]->header(), false);
    if (moving) {
        keep_.page = doc_.pages.size() - 1;
        auto& elements = doc_.pages.back().elements;
        keep_.element = elements.size();
        elements.insert(elements.end(), std::make_move_iterator(moved.begin()),
            std::make_move_iterator(moved.end()));
        const double top = y_;
        place(keep_.element, top);
        keep_.y = top;
        y_ = top + movedHeight;
        content_ = true;
        // Moved once: should it still not fit, it breaks like any other band.
        keep_.active = false;
    }
}

// Appends the visible items to the current page without placing them, because printBand() may
// still send the band to the next page.
void Engine::addElements(Band& band)
{
    std::vector<Element>& out = doc_.pages.back().elements;
    for (auto& owned : band.items()) {
        Item& item = *owned;
        // Runs before the visibility test, so the handler can show or hide its own item.
        fire(item.onPrint);
        if (!item.visible)
            continue;
        Element e;
        e.rect = item.rect;
        e.band = band.docName_;
        e.item = item.docName_;
        switch (item.type()) {
        case Item::Type::Label:
        case Item::Type::DBText:
        case Item::Type::Variable:
        case Item::Type::DBCalc:
        case Item::Type::SystemValue: {
            auto& text = static_cast<TextItem&>(item);
            e.kind = Element::Kind::Text;
            e.align = text.align;
            e.wordWrap = text.wordWrap;
            e.font = qint16(fontIndex(text.font));
            const qsizetype at = doc_.texts.size();
            if (item.type() == Item::Type::SystemValue
                && (static_cast<SystemValue&>(item).kind == SystemValue::Kind::PageNumber
                    || static_cast<SystemValue&>(item).kind == SystemValue::Kind::PageCount)) {
                e.deferred = static_cast<SystemValue&>(item).kind == SystemValue::Kind::PageNumber
                    ? Element::Deferred::PageNumber
                    : Element::Deferred::PageCount;
                // The format stands in as the text until settlePageFigures() replaces it with the
                // number.
                doc_.texts += text.displayFormat;
            } else {
                // Written straight into the shared text block; the element's length is what the
                // block grew by.
                text.appendText(doc_.texts);
            }
            e.textAt = qint32(at);
            e.textLength = qint32(doc_.texts.size() - at);
            break;
        }
        case Item::Type::Line: {
            auto& line = static_cast<Line&>(item);
            e.kind = Element::Kind::Line;
            e.stroke = qint16(doc_.strokeIndex(Stroke { line.weight, 0, line.color, QColor() }));
            // The line keeps the left edge of its rectangle when vertical, the top edge otherwise.
            if (line.vertical)
                e.rect.width = 0;
            else
                e.rect.height = 0;
            break;
        }
        case Item::Type::Shape: {
            auto& shape = static_cast<Shape&>(item);
            e.kind = Element::Kind::Rect;
            e.stroke = qint16(
                doc_.strokeIndex(Stroke { shape.weight, shape.radius, shape.color, shape.fill }));
            break;
        }
        case Item::Type::Image: {
            auto& image = static_cast<Image&>(item);
            e.kind = Element::Kind::Image;
            // One entry for each printing, but QImage shares its pixels between copies.
            doc_.images.push_back(image.image);
            e.image = qint32(doc_.images.size() - 1);
            break;
        }
        }
        out.push_back(e);
    }
}

// Adds to the coordinates, so it must run just once for elements in band coordinates; a second
// call would shift them again.
void Engine::place(size_t first, double top)
{
    auto& page = doc_.pages.back().elements;
    const double left = r_.page.margins.left;
    for (size_t i = first; i < page.size(); ++i) {
        page[i].rect.top += top;
        page[i].rect.left += left;
    }
}

void Engine::printBand(Band& band, bool content)
{
    fire(band.beforePrint);
    if (!band.visible)
        return;
    size_t first = doc_.pages.back().elements.size();
    addElements(band);
    // With bottom_ at 279 and y_ at 270, a band of 9 fits and one of 12 moves on. On a page
    // without content it prints whatever its height, as a new page would offer no more room.
    if (!inPageEdge_ && content_ && y_ + band.height > bottom_ + kEpsilon) {
        // The band goes to the next page, after what starting it prints.
        auto& full = doc_.pages.back().elements;
        std::vector<Element> pending(std::make_move_iterator(full.begin() + qsizetype(first)),
            std::make_move_iterator(full.end()));
        // Taken off before newPage(), or the band would be left on the full page or swept up with
        // a kept group. Its handlers are not run a second time.
        full.erase(full.begin() + qsizetype(first), full.end());
        newPage(false, true);
        auto& page = doc_.pages.back().elements;
        // The new page may already hold headers or a moved group, which are placed and must not
        // shift again.
        first = page.size();
        page.insert(page.end(), pending.begin(), pending.end());
    }
    place(first, y_);
    y_ += band.height;
    if (content)
        content_ = true;
    fire(band.afterPrint);
}

// Neighbouring texts often share a font, so the last one is tried before the list is searched.
int Engine::fontIndex(const Font& font)
{
    if (lastFont_ < 0 || !(doc_.fonts[size_t(lastFont_)] == font))
        lastFont_ = doc_.fontIndex(font);
    return lastFont_;
}

void Engine::settlePageFigures()
{
    const int count = doc_.pageCount();
    for (Page& page : doc_.pages) {
        for (Element& e : page.elements) {
            if (e.deferred == Element::Deferred::None)
                continue;
            // The page number follows restarts, while the page count covers the whole document.
            const int figure = e.deferred == Element::Deferred::PageNumber ? page.number : count;
            doc_.setText(e, core::formatFloat(doc_.textOf(e).toString(), figure));
            e.deferred = Element::Deferred::None;
        }
    }
}

// Appends and never rewrites, since other elements hold offsets into the block; the old text stays
// there unused.
void Document::setText(Element& e, QStringView text)
{
    e.textAt = qint32(texts.size());
    e.textLength = qint32(text.size());
    texts += text;
}

// Equal strokes share one entry. Elements keep the index as a qint16, so the list must stay within
// that range; the same goes for fonts.
int Document::strokeIndex(const Stroke& s)
{
    for (size_t i = 0; i < strokes.size(); ++i)
        if (strokes[i] == s)
            return int(i);
    strokes.push_back(s);
    return int(strokes.size()) - 1;
}

int Document::fontIndex(const Font& f)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return int(i);
    fonts.push_back(f);
    return int(fonts.size()) - 1;
}

} // namespace report
