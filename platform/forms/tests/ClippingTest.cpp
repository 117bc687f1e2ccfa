#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

#include "platform/forms/Buttons.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/MainFrame.h"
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

// A window opened larger than the screen, or partly outside it, is said; the kit brings it
// inside the screen's available area, down to what its layout needs.
TEST(Clipping, AWindowOpensInsideTheAvailableScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QSize size;
        QPoint at;
    };
    const Case cases[] = {
        { "wider than the screen", { screen.width() + 57, 400 }, { 0, 0 } },
        { "taller than the screen", { 500, screen.height() + 1 }, { 0, 0 } },
        { "partly past the right edge", { 600, 400 }, { screen.width() - 300, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(new QLabel(QStringLiteral("Historique"), &d));
        d.resize(c.size);
        d.move(c.at);
        d.show();
        const QStringList cut = forms::clippedParts(&d);
        ASSERT_EQ(cut.size(), 1) << cut.join(u'\n').toStdString();
        EXPECT_TRUE(cut.front().contains(QStringLiteral("hors de l'écran disponible")))
            << cut.front().toStdString();

        forms::fitInsideScreen(&d);
        EXPECT_TRUE(forms::clippedParts(&d).isEmpty())
            << forms::clippedParts(&d).join(u'\n').toStdString();
    }
}

// Content that needs more than the screen scrolls: the window opens inside the screen, the
// content keeps the size it needs, the foot row of buttons stays under the scroll area, in
// sight, and every control is still the window's.
TEST(Clipping, AWindowWhoseContentNeedsMoreThanTheScreenScrollsIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QSize needs;
    } cases[] = {
        { "wider", { screen.width() + 100, 50 } },
        { "taller", { 200, screen.height() + 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog d;
        d.setObjectName(QStringLiteral("fmMouvements"));
        auto* layout = new QVBoxLayout(&d);
        auto* wide = new QLabel(QStringLiteral("Mouvements"), &d);
        wide->setObjectName(QStringLiteral("lblMouvements"));
        wide->setMinimumSize(c.needs);
        layout->addWidget(wide);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->setObjectName(QStringLiteral("btnOK"));
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        forms::fitInsideScreen(&d);
        d.show();
        EXPECT_TRUE(forms::clippedParts(&d).isEmpty())
            << forms::clippedParts(&d).join(u'\n').toStdString();
        EXPECT_TRUE(screen.contains(d.frameGeometry()));
        auto* area = d.findChild<QScrollArea*>(QString::fromLatin1(forms::kWindowScroll));
        ASSERT_NE(area, nullptr);
        EXPECT_TRUE(area->isAncestorOf(wide));
        EXPECT_FALSE(area->isAncestorOf(ok));
        EXPECT_TRUE(ok->isVisible());
        EXPECT_GE(wide->width(), c.needs.width());
        EXPECT_GE(wide->height(), c.needs.height());
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblMouvements")), wide);
    }
}

// A field on a page out of sight that widens once the window is laid out (its dataset opened):
// the window opens at the size that page needs, and does not grow when the page shows.
TEST(Clipping, AWindowOpensAtTheSizeOfAPageOutOfSightThatGrew)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* pages = new QTabWidget(&d);
    layout->addWidget(pages);
    pages->addTab(new QLabel(QStringLiteral("Stock")), QStringLiteral("Stock"));
    auto* page = new QWidget;
    auto* lines = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Adresse"), page);
    auto* form = new QFormLayout(group);
    auto* edit = new QLineEdit(group);
    form->addRow(QStringLiteral("Ville"), edit);
    lines->addWidget(group);
    pages->addTab(page, QStringLiteral("Etablissement"));
    layout->activate();
    edit->setMinimumWidth(d.minimumSizeHint().width() + 200);

    forms::fitInsideScreen(&d);
    d.show();
    QApplication::sendPostedEvents();
    const QSize opened = d.size();
    pages->setCurrentWidget(page);
    QApplication::sendPostedEvents();
    EXPECT_EQ(d.size(), opened);
    EXPECT_GE(edit->width(), edit->minimumWidth());
}

// A layout given less room than it needs runs its lines over each other: the check says so.
TEST(Clipping, ALayoutWithLessRoomThanItNeedsIsSaid)
{
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* panel = new QWidget(&d);
    panel->setObjectName(QStringLiteral("pnlLignes"));
    layout->addWidget(panel);
    auto* lines = new QVBoxLayout(panel);
    for (const char* text : { "NBRE DE JOURS", "CREDIT OUVERT", "CUMUL CONSOMMATIONS" })
        lines->addWidget(new QLabel(QString::fromLatin1(text), panel));
    d.show();
    layout->removeWidget(panel);
    panel->setGeometry(0, 0, 300, lines->totalMinimumSize().height() / 2);
    const QStringList cut = forms::clippedParts(&d);
    EXPECT_TRUE(cut.filter(QStringLiteral("pnlLignes"))
                    .join(u'\n')
                    .contains(QStringLiteral("des lignes se chevauchent")))
        << cut.join(u'\n').toStdString();
}

// The screen check opens each window again on the tests' small screens, 1024×768 and 2048×1536
// at a scale of 2 (1024×768 of its own pixels): what fits the larger screen but not those is
// said, with the screen's size.
TEST(Clipping, TheScreenCheckOpensEachWindowOnTheSmallScreensToo)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 3);
    QStringList sizes;
    for (const QScreen* s : screens.mid(1))
        sizes << QStringLiteral("%1×%2 %3")
                     .arg(s->availableGeometry().width())
                     .arg(s->availableGeometry().height())
                     .arg(s->devicePixelRatio());
    sizes.sort();
    EXPECT_EQ(sizes, QStringList({ "1024×768 1", "1024×768 2" }));

    // Too wide for the small screens, and without a layout that could scroll.
    QDialog fixed;
    fixed.setObjectName(QStringLiteral("fmFixe"));
    fixed.setFixedSize(1100, 300);
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        forms::expectNothingClipped(&fixed);
    }
    QStringList where;
    for (int i = 0; i < failures.size(); ++i) {
        const QString message = QString::fromUtf8(failures.GetTestPartResult(i).message());
        where << message.mid(message.indexOf(QStringLiteral(" sur un écran")))
                     .section(QLatin1Char(':'), 0, 0)
                     .trimmed();
    }
    where.sort();
    where.removeDuplicates();
    EXPECT_EQ(where,
        QStringList({ "sur un écran de 1024×768", "sur un écran de 2048×1536 à l'échelle 2" }));
    EXPECT_EQ(fixed.screen(), screens[0]); // put back

    // Too wide too, but its content scrolls there; back on the larger screen, all shows.
    QDialog wide;
    auto* layout = new QVBoxLayout(&wide);
    auto* label = new QLabel(QStringLiteral("Mouvements"), &wide);
    label->setMinimumWidth(1100);
    layout->addWidget(label);
    forms::expectNothingClipped(&wide);
    EXPECT_EQ(wide.screen(), screens[0]);
    EXPECT_GE(wide.width(), 1100);
}

// A grid of more columns than the screen holds, in a window as wide as the screen, scrolls
// sideways: the column at its edge is not said cut; the same grid in a narrower window is.
TEST(Clipping, AGridWiderThanTheScreenScrollsInAWindowAsWideAsTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool screenWide : { true, false }) {
        SCOPED_TRACE(screenWide ? "screen wide" : "narrower");
        QDialog d;
        new QVBoxLayout(&d);
        auto* g = new QTableWidget(2, 12, &d);
        QStringList captions;
        for (int c = 0; c < 12; ++c)
            captions << QStringLiteral("LIBELLE ARTICLE %1").arg(c);
        g->setHorizontalHeaderLabels(captions);
        for (int c = 0; c < 12; ++c)
            g->setColumnWidth(c, 200);
        d.layout()->addWidget(g);
        d.show();
        const QSize border = d.frameGeometry().size() - d.size();
        d.setGeometry(QRect(screen.topLeft(),
            QSize((screenWide ? screen.width() : screen.width() - 300) - border.width(), 300)));
        QApplication::processEvents();
        // The grid's edge runs through the middle of a caption.
        const int edge = g->viewport()->width();
        const int k = g->columnAt(edge - 1);
        g->setColumnWidth(0, 200 + edge - (g->columnViewportPosition(k) + 100));
        const QStringList cut = forms::clippedParts(&d);
        if (screenWide)
            EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        else
            EXPECT_TRUE(cut.join(u'\n').contains(QStringLiteral("QHeaderView")))
                << cut.join(u'\n').toStdString();
    }
}

// A child of the main window opens inside the MDI area, whatever size it asked for.
TEST(Clipping, AChildOfTheMainWindowOpensInsideItsArea)
{
    forms::MainFrame frame;
    frame.resize(1024, 700);
    frame.show();
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("frmHistorique"));
    auto* layout = new QVBoxLayout(child);
    layout->addWidget(new QLabel(QStringLiteral("Historique"), child));
    child->resize(1337, 900);
    QMdiSubWindow* sub = frame.addChild(child);
    const QRect area = sub->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry()))
        << sub->width() << "×" << sub->height() << " in " << area.width() << "×" << area.height();
    EXPECT_TRUE(forms::clippedParts(child).isEmpty())
        << forms::clippedParts(child).join(u'\n').toStdString();
}

// Every button the kit makes keeps its caption whole where a plain button of the same
// caption is cut: alone, in a row, in a column, in the OK / Annuler / Aide row.
TEST(Clipping, TheKitsButtonsKeepTheirCaptionsWhole)
{
    const QString caption = QStringLiteral("Changer le mot de passe");
    const struct {
        const char* what;
        std::function<void(QDialog&)> build;
    } cases[] = {
        { "namedButton",
            [&](QDialog& d) { d.layout()->addWidget(forms::namedButton(&d, "btn", caption)); } },
        { "buttonRow",
            [&](QDialog& d) {
                static_cast<QVBoxLayout*>(d.layout())
                    ->addLayout(forms::buttonRow(&d, { { "btn", caption } }).layout);
            } },
        { "buttonColumn",
            [&](QDialog& d) {
                QPushButton* b = nullptr;
                static_cast<QVBoxLayout*>(d.layout())
                    ->addLayout(forms::buttonColumn(&d, { { &b, "btn", caption } }));
            } },
        { "okCancelHelpRow",
            [&](QDialog& d) {
                QPushButton *ok = nullptr, *cancel = nullptr, *help = nullptr;
                static_cast<QVBoxLayout*>(d.layout())
                    ->addLayout(forms::okCancelHelpRow(static_cast<QWidget*>(&d),
                        { { &ok, "btnOK", caption }, { &cancel }, { &help } }));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog d;
        new QVBoxLayout(&d);
        c.build(d);
        d.show();
        const QStringList cut = forms::clippedParts(&d);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
}

} // namespace
