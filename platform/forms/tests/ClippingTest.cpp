#include <gtest/gtest.h>

#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

#include "platform/forms/Layouts.h"
#include "platform/forms/testing/Clipping.h"

namespace
{

QTabWidget* tabs(QDialog& d)
{
    auto* t = new QTabWidget(&d);
    for (const char* title : { "Coordonnées du fournisseur", "Jours de livraison",
             "Chiffres d'affaires", "Petit-Déjeuner type", "Compte Classe 3" })
        t->addTab(new QWidget, QString::fromUtf8(title));
    d.layout()->addWidget(t);
    return t;
}

QTableWidget* grid(QDialog& d, int firstWidth)
{
    auto* g = new QTableWidget(2, 2, &d);
    g->setHorizontalHeaderLabels(
        { QStringLiteral("CODE ARTICLE"), QStringLiteral("LIBELLE ARTICLE") });
    g->setColumnWidth(0, firstWidth);
    g->setColumnWidth(1, 250);
    d.layout()->addWidget(g);
    return g;
}

QLineEdit* labelledEdit(QDialog& d, const QString& label, int maxLength)
{
    auto* form = new QFormLayout;
    auto* edit = new QLineEdit(&d);
    edit->setMaxLength(maxLength);
    form->addRow(label, edit);
    static_cast<QVBoxLayout*>(d.layout())->addLayout(form);
    return edit;
}

// Each window as the faulty layouts built it, what the check says of it, and the same window
// laid out by the kit's sizes, where nothing is cut.
TEST(Clipping, EachCutPartIsNamedAndTheKitSizesKeepEveryTextWhole)
{
    struct Case {
        const char* what;
        QString said;
        std::function<void(QDialog&, bool fixed)> build;
    };
    const Case cases[] = {
        { "onglets", QStringLiteral("barre d'onglets qui défile"),
            [](QDialog& d, bool fixed) {
                QTabWidget* t = tabs(d);
                if (fixed)
                    forms::showWholeTabs(t);
            } },
        { "bouton", QStringLiteral("« Changer le mot de passe »"),
            [](QDialog& d, bool fixed) {
                auto* b = new QPushButton(QStringLiteral("Changer le mot de passe"), &d);
                d.layout()->addWidget(b);
                if (fixed)
                    forms::keepTextClear(b);
            } },
        { "libellé", QStringLiteral("« Raison sociale »"),
            [](QDialog& d, bool fixed) {
                auto* l = new QLabel(QStringLiteral("Raison sociale"), &d);
                if (!fixed)
                    l->setFixedWidth(30);
                d.layout()->addWidget(l);
            } },
        { "colonne étroite", QStringLiteral("« CODE ARTICLE »"),
            [](QDialog& d, bool fixed) { forms::showAllColumns(grid(d, fixed ? 100 : 40)); } },
        { "colonne hors de la grille", QStringLiteral("« LIBELLE ARTICLE »"),
            [](QDialog& d, bool fixed) {
                QTableWidget* g = grid(d, 100);
                if (fixed)
                    forms::showAllColumns(g);
                else
                    g->setFixedWidth(200);
            } },
        { "champ seul", QStringLiteral("champ sans libellé"),
            [](QDialog& d, bool fixed) {
                if (fixed) {
                    labelledEdit(d, QStringLiteral("Libellé"), 20);
                    forms::widenFields(&d);
                } else {
                    d.layout()->addWidget(new QLineEdit(&d));
                }
            } },
        { "champ étroit", QStringLiteral("dbedtLibelle"),
            [](QDialog& d, bool fixed) {
                labelledEdit(d, QStringLiteral("Code client  chez le fournisseur"), 50)
                    ->setObjectName(QStringLiteral("dbedtLibelle"));
                if (fixed)
                    forms::widenFields(&d);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool fixed : { false, true }) {
            QDialog d;
            new QVBoxLayout(&d);
            c.build(d, fixed);
            d.show();
            const QStringList cut = forms::clippedParts(&d);
            if (fixed) {
                EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
            } else {
                ASSERT_EQ(cut.size(), 1) << cut.join(u'\n').toStdString();
                EXPECT_TRUE(cut.front().contains(c.said)) << cut.front().toStdString();
            }
        }
    }
}

// A field goes without a label of its own under a labelled one (a second address line), on a
// page named by its tab, or under a grid whose columns name it.
TEST(Clipping, AFieldNamedByItsPlaceNeedsNoLabel)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Adresse"), new QLineEdit(&d));
    form->addRow(QString(), new QLineEdit(&d));
    layout->addLayout(form);
    QTabWidget* t = tabs(d);
    forms::showWholeTabs(t);
    auto* page = new QWidget;
    auto* lines = new QVBoxLayout(page);
    lines->addWidget(new QLineEdit(page));
    lines->addWidget(new QLineEdit(page));
    t->addTab(page, QStringLiteral("Menu"));
    t->setCurrentWidget(page);
    forms::showAllColumns(grid(d, 100));
    layout->addWidget(new QLineEdit(&d));
    d.show();
    const QStringList cut = forms::clippedParts(&d);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_EQ(t->currentWidget(), page);
}

} // namespace
