/*
 * Edits the minimum stock of articles in a grid, for all of them or for one location. Accepted
 * values go into edits_, keyed by article id, and stay there until btnOKClick() writes them in one
 * save. reload() rebuilds the grid from the database and lays edits_ over it, so a change of sort
 * or location loses no entry. The filling_ flag separates the code's own changes to cells from the
 * user's.
 */
#include "purchasing/movements/TfmStocksMinimums.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/MinimumStockWrites.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Must match the place of the minimum in the header labels and in the cells built by reload(): the
// delegate, the editable flag and the edit handler all depend on it.
constexpr int kMinimumColumn = 3;
const QString kMinimumFormat = QStringLiteral("######0.00");

// The editor of a minimum stock: six integer digits and two decimals at most.
class MinimumDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edtStockMini"));
        // Six digits, one separator and two decimals make nine characters, as in 123456.78.
        edit->setMaxLength(9);
        edit->setStyleSheet(QStringLiteral("color: white; background-color: navy"));
        forms::installKeyRule(edit, forms::numericKeys({ 2, 6 }));
        return edit;
    }
};

} // namespace

TfmStocksMinimums::TfmStocksMinimums(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmStocksMinimums"));
    setWindowTitle(QStringLiteral("Saisie des stocks minimums des articles"));
    setHelpContext(34);
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    rdbGlobale = new QRadioButton(QStringLiteral("saisie globale"), this);
    rdbGlobale->setObjectName(QStringLiteral("rdbGlobale"));
    rdbLocalisation = new QRadioButton(QStringLiteral("Saisie pour une localisation"), this);
    rdbLocalisation->setObjectName(QStringLiteral("rdbLocalisation"));
    choice->addWidget(rdbGlobale);
    choice->addWidget(rdbLocalisation);
    choice->addStretch();
    layout->addLayout(choice);
    auto* body = new QHBoxLayout;
    dbgrdLocalisation = new QListWidget(this);
    dbgrdLocalisation->setObjectName(QStringLiteral("dbgrdLocalisation"));
    dbgrdLocalisation->setMaximumWidth(200);
    body->addWidget(dbgrdLocalisation);
    tsDBgrdInventaire = new QTableWidget(0, 5, this);
    tsDBgrdInventaire->setObjectName(QStringLiteral("tsDBgrdInventaire"));
    tsDBgrdInventaire->setHorizontalHeaderLabels(
        { QStringLiteral("CODE"), QStringLiteral("LIBELLE ARTICLE"), QStringLiteral("Stock réel"),
            QStringLiteral("Stock minimum"), QStringLiteral("Localisation") });
    tsDBgrdInventaire->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The view does not take ownership of a delegate, so the table is given as its parent and
    // deletes it.
    tsDBgrdInventaire->setItemDelegateForColumn(
        kMinimumColumn, new MinimumDelegate(tsDBgrdInventaire));
    tsDBgrdInventaire->setMinimumSize(620, 260);
    body->addWidget(tsDBgrdInventaire);
    layout->addLayout(body);
    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(rdbGlobale, &QRadioButton::clicked, [this](bool) { rdbGlobaleClick(); });
    on(rdbLocalisation, &QRadioButton::clicked, [this](bool) { rdbLocalisationClick(); });
    on(dbgrdLocalisation, &QListWidget::itemClicked,
        [this](QListWidgetItem*) { dbgrdLocalisationClick(); });
    on(tsDBgrdInventaire->horizontalHeader(), &QHeaderView::sectionClicked,
        &TfmStocksMinimums::tsDBgrdInventaireHeadingClick);
    // itemChanged is also emitted when code sets an item or its text, which is why the handler
    // tests filling_.
    on(tsDBgrdInventaire, &QTableWidget::itemChanged,
        &TfmStocksMinimums::tsDBgrdInventaireEndCellEdit);
    on(btnOK, &QPushButton::clicked, &TfmStocksMinimums::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmStocksMinimums::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this](bool) { showHelp(); });

    FormCreate();
}

TfmStocksMinimums::~TfmStocksMinimums() = default;

void TfmStocksMinimums::FormCreate()
{
    setModalResult(forms::mrOk);
    FTri = 1;
    rdbGlobale->setChecked(true);
    dbgrdLocalisation->hide();
    db::readEachRow(dm_.STOCKDatabase,
        QStringLiteral("select loc_id, loc_libelle from localisation order by loc_libelle"), {},
        [&](const db::Query& q) {
            auto* item = new QListWidgetItem(q.field(1).toString(), dbgrdLocalisation);
            // The id travels with the list entry, and dbgrdLocalisationClick() reads it back as
            // the filter.
            item->setData(Qt::UserRole, q.field(0).toInt64());
        });
    reload();
}

// Pending entries are the sole reason to ask. Both closing buttons empty edits_ before they close,
// so this is false by then.
bool TfmStocksMinimums::closeQuestionNeeded() const
{
    return !edits_.empty();
}

void TfmStocksMinimums::reload()
{
    QString sql = QStringLiteral(
        "select a.art_id, a.art_code, a.art_libelle, a.art_stockqte, a.art_stockmini, "
        "l.loc_libelle from article a left outer join localisation l on (l.loc_id = a.loc_id)");
    // Zero stands for all locations. The parameter below is added under the same test, so that the
    // query and its parameters agree.
    if (location_ != 0)
        sql += QStringLiteral(" where a.loc_id = :loc");
    if (FTri == 1)
        sql += QStringLiteral(" order by a.art_code");
    else if (FTri == 2)
        sql += QStringLiteral(" order by a.art_libelle");
    db::Query::Params params;
    if (location_ != 0)
        params.emplace_back(QStringLiteral("loc"), db::Value(location_));
    // Keeps the cells filled below from being recorded as edits by tsDBgrdInventaireEndCellEdit().
    filling_ = true;
    tsDBgrdInventaire->setRowCount(0);
    db::readEachRow(dm_.STOCKDatabase, sql, params, [&](const db::Query& q) {
        const int r = tsDBgrdInventaire->rowCount();
        tsDBgrdInventaire->insertRow(r);
        const qint64 artId = q.field(0).toInt64();
        const auto edited = edits_.find(artId);
        // A pending entry wins over the stored value: with 5 in the database and 8 typed, the grid
        // still shows 8 after a new sort.
        const double mini = edited != edits_.end() ? edited->second : q.field(4).toDouble();
        const QStringList cells { q.field(1).toString(), q.field(2).toString(),
            core::formatFloat(state_.FFormatQuantite, q.field(3).toDouble()),
            core::formatFloat(kMinimumFormat, mini), q.field(5).toString() };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Each cell carries the article id, so an edit finds its article whatever the order of
            // the rows.
            item->setData(Qt::UserRole, artId);
            if (c != kMinimumColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            tsDBgrdInventaire->setItem(r, c, item);
        }
    });
    filling_ = false;
}

void TfmStocksMinimums::rdbGlobaleClick()
{
    dbgrdLocalisation->hide();
    location_ = 0;
    reload();
}

void TfmStocksMinimums::rdbLocalisationClick()
{
    // The grid keeps its present rows until a location is clicked.
    dbgrdLocalisation->show();
}

void TfmStocksMinimums::dbgrdLocalisationClick()
{
    if (QListWidgetItem* item = dbgrdLocalisation->currentItem()) {
        location_ = item->data(Qt::UserRole).toLongLong();
        reload();
        tsDBgrdInventaire->setFocus();
    }
}

void TfmStocksMinimums::tsDBgrdInventaireHeadingClick(int column)
{
    if (column == 0)
        FTri = 1;
    else if (column == 1)
        FTri = 2;
    // Only the first two columns set a lasting order. If FTri is 2 and column 3 is clicked, the
    // grid is read once without an order by clause, then FTri is 2 again, and the next change of
    // location sorts by label.
    const int kept = FTri;
    if (column > 1)
        FTri = 0; // this reading only: the order is left to the database
    reload();
    FTri = kept;
}

void TfmStocksMinimums::tsDBgrdInventaireEndCellEdit(QTableWidgetItem* item)
{
    if (filling_ || item->column() != kMinimumColumn)
        return;
    const qint64 artId = item->data(Qt::UserRole).toLongLong();
    const QString text = item->text().trimmed();
    // Blank text and text that is not a number both count as 0, which then goes through the same
    // check as a typed value.
    const double value = text.isEmpty() ? 0 : core::parseNumber(text).value_or(0);
    // Both branches call setText(), which emits itemChanged again; the flag makes that nested call
    // return at once.
    filling_ = true;
    if (const std::optional<QString> code = minimumStockRefusal(value)) {
        forms::showMessage(TexteMessage(*code));
        // A refused value does not reach edits_. The cell goes back to the last accepted entry, or
        // to blank if there is none, and its editor opens again.
        const auto kept = edits_.find(artId);
        item->setText(
            kept != edits_.end() ? core::formatFloat(kMinimumFormat, kept->second) : QString());
        tsDBgrdInventaire->editItem(item);
    } else {
        edits_[artId] = value;
        item->setText(core::formatFloat(kMinimumFormat, value));
    }
    filling_ = false;
}

void TfmStocksMinimums::btnOKClick()
{
    // When the save does not succeed, the form stays open with edits_ intact, so the user can try
    // again without retyping.
    if (runStockSave({ &dm_.STOCKDatabase },
            [&](db::Save& save) { saveMinimumStocks(save, dm_.STOCKDatabase, edits_); })
        != forms::SaveOutcome::Saved)
        return;
    edits_.clear();
    closeCompleted(forms::mrOk, btnOK);
}

void TfmStocksMinimums::btnAnnulerClick()
{
    // Dropped before closing, so that closeQuestionNeeded() no longer reports pending entries.
    edits_.clear();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace stock
