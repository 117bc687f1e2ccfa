/*
 * Shows the history of one or several installations in three lists (backups, restores,
 * optimisations), with a detail dialog for a line and a purge of the applications no longer
 * installed. Loading opens each installation's database in turn, fills the lists and keeps a copy
 * of every operation in rows_; each line carries its index there, which the detail dialog uses to
 * find its data. The purge asks for confirmation per installation, deletes the rows, then the
 * archives, and reloads the lists. A failure on one installation is shown and the others are still
 * handled.
 */
#include "deployment/safekeep/TFormHistorique.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

#include "deployment/common/Routines.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/forms/Saves.h"

namespace safekeep
{
namespace
{

// The data role, on column 0, under which a line keeps its index in rows_.
constexpr int RowIndex = Qt::UserRole;

// The order matters: Recharge fills the cells by these positions, and HistoryItem compares columns
// 0 and 1 in their own way.
const QStringList Headers { QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("Groupe"),
    QStringLiteral("Application"), QStringLiteral("Installée sur"),
    QStringLiteral("Commentaires") };

// A history line: ordered by its operation's number, by its date to the minute, or by the
// column's text regardless of case.
class HistoryItem : public QTreeWidgetItem
{
public:
    // Passing the list to the base class adds the line to it at once and gives the list its
    // ownership. The date is cut to the minute shown, so 14:05:37.250 becomes 14:05:00.000 and two
    // lines that look the same compare as equal.
    HistoryItem(QTreeWidget* list, const Operation& op)
        : QTreeWidgetItem(list)
        , id_(op.id)
        , minute_(op.when.addSecs(-op.when.time().second()).addMSecs(-op.when.time().msec()))
    {
    }

    // Compares the stored values because the displayed text would sort wrongly: "10" would come
    // before "9", and "02/01/2024" before "31/12/2023".
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The cast is sound because Recharge fills these lists with HistoryItem only; another kind
        // of item added to them would break it.
        const auto& o = static_cast<const HistoryItem&>(other);
        switch (treeWidget()->sortColumn()) {
        case 0:
            return id_ < o.id_;
        case 1:
            return minute_ < o.minute_;
        default: {
            const int c = treeWidget()->sortColumn();
            return text(c).compare(o.text(c), Qt::CaseInsensitive) < 0;
        }
        }
    }

private:
    qint64 id_;
    QDateTime minute_;
};

// A failed save of the window shows the failure's own text.
void tellWhat(const std::exception& e)
{
    forms::error(QString::fromUtf8(e.what()));
}

} // namespace

TFormHistorique::TFormHistorique(const std::vector<deploy::ParamInstall>& sets, QWidget* parent)
    : QDialog(parent)
    , sets_(sets)
{
    setObjectName(QStringLiteral("TFormHistorique"));
    setWindowTitle(QStringLiteral("Historique des opérations"));
    auto* layout = new QGridLayout(this);
    PageControlHisto = new QTabWidget(this);
    PageControlHisto->setObjectName(QStringLiteral("PageControlHisto"));
    layout->addWidget(PageControlHisto, 0, 0, 1, 3);
    // Index 0 is backups, 1 restores and 2 optimisations. These names, the titles, lists_ and the
    // array of results in Recharge must keep the same order.
    const char* names[3] = { "ListViewSvg", "ListViewRst", "ListViewOpt" };
    const QString titles[3] = { QStringLiteral("Sauvegardes"), QStringLiteral("Restaurations"),
        QStringLiteral("Optimisations") };
    for (int i = 0; i < 3; ++i) {
        QTreeWidget* list = new QTreeWidget(PageControlHisto);
        lists_[i] = list;
        list->setObjectName(QString::fromLatin1(names[i]));
        list->setHeaderLabels(Headers);
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setToolTip(
            QStringLiteral("Double-cliquez sur une ligne pour obtenir le détail correspondant"));
        list->header()->setSectionsClickable(true);
        // The list is captured by value in each handler, so one sortBy serves all three.
        forms::connectHandler(this, list->header(), &QHeaderView::sectionClicked,
            [this, list](int column) { sortBy(list, column); });
        forms::connectHandler(this, list, &QTreeWidget::itemDoubleClicked,
            [this](QTreeWidgetItem* row) { showDetail(row); });
        PageControlHisto->addTab(list, titles[i]);
    }
    QPushButton* bntOk = nullptr;
    QHBoxLayout* row = forms::okCancelRow(this, { .ok = { &bntOk, "bntOk" } });
    // Epuration stands apart, at the left end of the row.
    QPushButton* BitBtnPurger
        = forms::namedButton(this, "BitBtnPurger", QStringLiteral("Epuration"));
    row->insertWidget(0, BitBtnPurger);
    layout->addLayout(row, 1, 0, 1, 3);
    forms::connectHandler(
        this, BitBtnPurger, &QPushButton::clicked, [this] { BitBtnPurgerClick(); });
    Recharge();
}

// Rebuilds everything from the databases. The lines are cleared together with rows_, because their
// indexes would otherwise point to missing or different operations.
void TFormHistorique::Recharge()
{
    for (QTreeWidget* list : lists_)
        list->clear();
    rows_.clear();
    for (const deploy::ParamInstall& set : sets_) {
        try {
            SafekeepDb safekeep;
            safekeep.connect(set.safekeepDatabase());
            History h;
            // Reading goes through a save because history() may first delete the rows of vanished
            // archives. If the save does not succeed, this installation adds no lines and the loop
            // goes on with the next.
            if (forms::runSave(
                    { &safekeep.database() }, [&](db::Save& save) { h = safekeep.history(save); },
                    tellWhat)
                != forms::SaveOutcome::Saved)
                continue;
            const std::vector<Operation>* kinds[3] = { &h.backups, &h.restores, &h.optimisations };
            const QString place = set.host.isEmpty() ? QStringLiteral("Poste local") : set.host;
            for (int i = 0; i < 3; ++i)
                for (const Operation& op : *kinds[i]) {
                    auto* row = new HistoryItem(lists_[i], op);
                    row->setText(0, QString::number(op.id));
                    row->setText(1, op.when.toString(QStringLiteral("dd/MM/yyyy - hh:mm")));
                    row->setText(2, op.groupLabel);
                    row->setText(3, op.moduleName);
                    row->setText(4, place);
                    row->setText(5, op.comment);
                    // Taken before the push_back below, so it is the position the operation is
                    // about to get: 0 for the first line. The count runs on across the three lists
                    // and all the installations.
                    row->setData(0, RowIndex, int(rows_.size()));
                    // The list says what the operation was: an optimisation's backup and
                    // restore rows are both "Optimisation".
                    const QString type = i == 2       ? QStringLiteral("Optimisation")
                        : op.kind == QLatin1Char('R') ? QStringLiteral("Restauration")
                                                      : QStringLiteral("Sauvegarde");
                    rows_.push_back({ op, place, type });
                }
        } catch (const std::exception& e) {
            forms::error(QString::fromUtf8(e.what()));
        }
    }
    for (QTreeWidget* list : lists_) {
        // The reloaded lines stand in the order history() gave them, so an arrow left from an
        // earlier sort would be misleading.
        list->header()->setSortIndicatorShown(false);
        // Every column whole, and some twelve lines in sight.
        forms::showAllColumns(list);
        // Each line counts as one and a half times the font height. For a height of 15 that is 12
        // * 15 * 3 / 2 = 270; dividing last keeps the half that 15 * 3 / 2 would lose on every
        // line.
        list->setMinimumHeight(list->header()->sizeHint().height()
            + 12 * list->fontMetrics().height() * 3 / 2 + 2 * list->frameWidth());
    }
}

// Clicking the column sorted last reverses the order, and another column starts ascending: in one
// list, clicks on 1, 1 and 2 give ascending, descending, ascending. The comparison must come
// before sortedColumn_ is overwritten.
void TFormHistorique::sortBy(QTreeWidget* list, int column)
{
    descending_ = column == sortedColumn_ ? !descending_ : false;
    sortedColumn_ = column;
    const Qt::SortOrder order = descending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->sortItems(column, order);
    list->header()->setSortIndicator(column, order);
    list->header()->setSortIndicatorShown(true);
}

void TFormHistorique::showDetail(const QTreeWidgetItem* row)
{
    if (!row)
        return;
    // The index travels with the line, so it still finds the right operation after a sort has
    // moved the line. Its place in the list would not.
    const Row& r = rows_[size_t(row->data(0, RowIndex).toInt())];
    TFormDetailOperation detail(r.op, r.place, r.type, this);
    forms::execModal(detail);
}

// Handles each installation separately, with its own question and its own save, so refusing one
// does not prevent the purge of another.
void TFormHistorique::BitBtnPurgerClick()
{
    bool deleted = false;
    for (const deploy::ParamInstall& set : sets_) {
        const QString place
            = set.host.isEmpty() ? QStringLiteral("en local") : QStringLiteral("sur ") + set.host;
        // Tells "nothing to purge" from "the user said no": the closing message appears only when
        // no question was put.
        bool asked = false;
        try {
            SafekeepDb safekeep;
            safekeep.connect(set.safekeepDatabase());
            // Computed once, then used for the question, the deletion and the archives, so what is
            // deleted is what the user was asked about.
            const SafekeepDb::Purge purge = safekeep.purgeable();
            const auto confirmed = [&](const QStringList& names) {
                asked = true;
                QString text;
                if (names.size() == 1)
                    text = QStringLiteral("L'application \"%1\" n'est plus installée %2\r\n\r\n"
                                          "Confirmez-vous la suppression des opérations qui "
                                          "lui font référence ?")
                               .arg(names.front(), place);
                else {
                    text = QStringLiteral("Les applications suivantes ne sont plus installées ")
                        + place;
                    for (const QString& name : names)
                        text += QStringLiteral("\r\n  - ") + name;
                    text += QStringLiteral("\r\n\r\nConfirmez-vous la suppression des "
                                           "opérations qui leur font référence ?");
                }
                return forms::ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
            };
            // The order of the tests matters: no question without rows to delete, and no save
            // without a yes. The archives follow only a successful save, since a failed one leaves
            // rows that still name them.
            if (!purge.ids.empty() && confirmed(purge.names)
                && forms::runSave(
                       { &safekeep.database() },
                       [&](db::Save& save) { SafekeepDb::purge(save, purge); }, tellWhat)
                    == forms::SaveOutcome::Saved) {
                SafekeepDb::removeArchives(purge);
                deleted = true;
            }
        } catch (const std::exception& e) {
            forms::error(QString::fromUtf8(e.what()));
            // Goes to the next installation, so that an error is not followed by the message
            // saying there is nothing to delete.
            continue;
        }
        if (!asked)
            forms::information(QStringLiteral("Aucune ligne de l'historique relatif aux "
                                              "applications \r\ninstallées %1 ne peut être "
                                              "supprimée")
                                   .arg(place));
    }
    // One reload after the loop serves all the installations, and the lists stay as they are when
    // nothing was deleted.
    if (deleted)
        Recharge();
}

// Builds one read-only line for each label and value of the table below, in that order; adding a
// pair there is enough to show another field.
TFormDetailOperation::TFormDetailOperation(
    const Operation& op, const QString& place, const QString& type, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormDetailOperation"));
    setWindowTitle(QStringLiteral("Détail d'une opération"));
    auto* form = new QFormLayout(this);
    // The size is read from the disk when the dialog opens, not from the history, so an archive
    // that is missing or not a plain file shows as not available.
    const QFileInfo archive(op.zip);
    const std::pair<const char*, QString> fields[] = {
        { "Groupe : ", op.groupLabel },
        { "Application : ", op.moduleName },
        { "Installée sur : ", place },
        { "Type : ", type },
        { "Effectuée le :", op.when.toString(QStringLiteral("dd/MM/yyyy hh:mm")) },
        { "Sur la machine :", op.machine },
        { "Par l'utilisateur :", op.user },
        { "Opération N° :", QString::number(op.id) },
        { "Sauvegarde :", op.zip },
        { "Taille du fichier :",
            !op.zip.isEmpty() && archive.isFile() ? deploy::sizeAsText(archive.size())
                                                  : QStringLiteral("information non disponible") },
        { "Commentaires : ", op.comment },
    };
    for (const auto& [label, value] : fields) {
        auto* edit = new QLineEdit(value, this);
        // A text 400 pixels wide gives a field of 424, while a short or empty one still gets 320.
        edit->setReadOnly(true);
        // Wide enough for its whole text: an archive's path is long.
        edit->setMinimumWidth(std::max(320, edit->fontMetrics().horizontalAdvance(value) + 24));
        // The object name comes from the label: "Groupe : " loses its colon and outer spaces and
        // becomes "Groupe". Changing a label therefore also changes the name by which the field
        // can be found.
        edit->setObjectName(QString::fromUtf8(label).remove(QLatin1Char(':')).trimmed());
        form->addRow(QString::fromUtf8(label), edit);
    }
    QPushButton* ok = nullptr;
    form->addRow(forms::okCancelRow(this, { .ok = { &ok } }));
}

} // namespace safekeep
