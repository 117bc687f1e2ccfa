/*
 * Moves a dataset's current row while the user types in a small frameless pop-up. Showing it
 * bookmarks the row, each text change looks up a row at once, and closing goes through done(),
 * which on mrCancel returns to the bookmark. An event filter takes the closing keys before the
 * edit sees them. The dataset is held by reference and has to outlive the pop-up.
 */
#include "platform/forms/TfdbgridSearchdlg.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

#include "platform/db/Error.h"
#include "platform/forms/FieldText.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"

namespace forms
{

TfdbgridSearchdlg::TfdbgridSearchdlg(
    db::DataSet& dataSet, const QString& field, bool caseInsensitive, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , dataSet_(dataSet)
    , field_(field)
    , caseInsensitive_(caseInsensitive)
{
    setObjectName(QStringLiteral("fdbgridSearchdlg"));
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Raised);
    Edit = new QLineEdit(Panel);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->move(kEditLeft, kEditTop);
    setFixedHeight(kPanelHeight);
    setPopupWidth(50);

    setUpperCase(Edit);
    // A character the searched field does not take beeps and is dropped.
    const db::FieldInfo info = dataSet_.fieldInfo(field_);
    // The rule keeps its own copy of the field description, since it runs after the constructor's
    // local is gone.
    installKeyRule(Edit, [info](const KeyContext& k) -> std::optional<QChar> {
        if (!acceptsChar(info, k.key)) {
            beep();
            return std::nullopt;
        }
        return k.key;
    });
    connect(Edit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    Edit->installEventFilter(this);
}

void TfdbgridSearchdlg::setPopupWidth(int width)
{
    setFixedWidth(width);
    Panel->setGeometry(0, 0, width, kPanelHeight);
    // At the starting width of 50 the edit gets 50 - 0 - 2 * 6 = 38 pixels.
    Edit->setFixedWidth(width - kPanelBorderWidth - 2 * kEditLeft);
}

void TfdbgridSearchdlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; a new bookmark then would replace the
    // row that Escape goes back to.
    if (!event->spontaneous())
        FormShow();
}

void TfdbgridSearchdlg::FormShow()
{
    bookmark_ = dataSet_.recNo() >= 0 ? dataSet_.bookmark() : db::Bookmark();
    Edit->setFocus();
}

void TfdbgridSearchdlg::done(int result)
{
    // Set before FormClose, which reads result(); QDialog::done would set it too late.
    setResult(result);
    FormClose();
    QDialog::done(result);
}

void TfdbgridSearchdlg::FormClose()
{
    // A bookmark left empty because recNo() was negative keeps the dataset where the search put
    // it.
    if (result() == mrCancel && !bookmark_.empty()) {
        try {
            dataSet_.gotoBookmark(bookmark_);
        } catch (const db::Error& e) {
            error(e.text());
        }
    }
    bookmark_.clear();
}

void TfdbgridSearchdlg::EditChange()
{
    try {
        const QString text = Edit->text();
        if (text.isEmpty()) {
            dataSet_.first();
            return;
        }
        const db::FieldInfo& info = dataSet_.fieldInfo(field_);
        // Only text fields pass the search options; other kinds look up a converted value, so
        // input that does not convert leaves the row alone.
        if (fieldKind(info) == FieldKind::Text) {
            dataSet_.locate(field_, db::Value(text), { caseInsensitive_, true });
        } else if (const auto v = valueFromText(text, info); v && !v->isNull()) {
            dataSet_.locate(field_, *v);
        }
    } catch (const db::Error& e) {
        error(e.text());
    }
}

bool TfdbgridSearchdlg::EditKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        done(mrCancel);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        done(mrOk);
        return true;
    }
    return false;
}

bool TfdbgridSearchdlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit && event->type() == QEvent::KeyPress)
        return EditKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

} // namespace forms
