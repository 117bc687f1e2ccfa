/*
 * Builds a frameless dialog of fixed size whose widgets stand at absolute coordinates, without a
 * layout. The constructor does all the work: it takes the size from the window helpers, places the
 * widgets against it and moves the dialog to the middle of the primary screen. Pressing OK accepts
 * the dialog. The widgets are children of the dialog, so Qt deletes them with it.
 */
#include "appgate/AboutPanel.h"

#include "appgate/Host.h"
#include "platform/forms/Handler.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace appgate
{
namespace
{

// The logo: a "V" on a dark blue tile.
QPixmap logo()
{
    QPixmap picture(48, 48);
    // A new pixmap holds undefined pixels; cleared first, the corners outside the rounded tile
    // stay transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x4E, 0x79));
    p.drawRoundedRect(QRectF(0, 0, 48, 48), 8, 8);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(32);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("V"));
    return picture;
}

} // namespace

AboutPanel::AboutPanel(const QString& versionLine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PAAbout"));
    setWindowTitle(QStringLiteral("Vantor"));
    const QSize size = window::aboutSize();
    setFixedSize(size);

    // The panel's raised edge, in place of the window's border.
    auto* edge = new QFrame(this);
    edge->setFrameStyle(QFrame::Panel | QFrame::Raised);
    edge->setGeometry(0, 0, size.width(), size.height());

    IMLogo = new QLabel(this);
    IMLogo->setObjectName(QStringLiteral("IMLogo"));
    IMLogo->setGeometry(16, 16, 48, 48);
    IMLogo->setPixmap(logo());

    LAProduit = new QLabel(QStringLiteral("Vantor"), this);
    LAProduit->setObjectName(QStringLiteral("LAProduit"));
    QFont big = LAProduit->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() * 2);
    LAProduit->setFont(big);
    // The left edge is the logo's 16 + 48 plus a gap of 16; 96 adds a right margin of 16.
    LAProduit->setGeometry(80, 16, size.width() - 96, 32);

    LAVersion = new QLabel(versionLine, this);
    LAVersion->setObjectName(QStringLiteral("LAVersion"));
    LAVersion->setGeometry(80, 56, size.width() - 96, 20);

    BBOk = new QPushButton(QStringLiteral("OK"), this);
    BBOk->setObjectName(QStringLiteral("BBOk"));
    // In a panel of 262 by 173 the button lands at x = 93, y = 132, which leaves 16 pixels below
    // it.
    BBOk->setGeometry((size.width() - 75) / 2, size.height() - 41, 75, 25);
    BBOk->setDefault(true);
    forms::connectHandler(this, BBOk, &QPushButton::clicked, [this] { accept(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The centred offset counts from the screen's own corner, which need not be (0, 0) on a
        // desktop with several screens.
        move(area.topLeft() + window::centred(area.size(), size));
    }
}

} // namespace appgate
