/*
 * Lays out one line of text in a single frameless window; a later call resizes and centres that
 * same window again for its new text.
 */
#include "appgate/SplashWindow.h"

#include "appgate/Host.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace appgate
{

SplashWindow::SplashWindow()
    : QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PASplash"));
    setWindowTitle(QStringLiteral("Vantor"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

bool SplashWindow::showText(const QString& text)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    setText(text);
    // The width is measured in the widget's own font, so a font change must come before this call.
    const QSize size = window::splashSize(QFontMetrics(font()).horizontalAdvance(text));
    const QRect area = screen->geometry();
    setFixedSize(size);
    move(area.topLeft() + window::centred(area.size(), size));
    show();
    raise();
    // repaint() draws at once, while update() would wait for an event loop that a busy script may
    // not reach.
    repaint();
    // The script goes on at once (often to wait for a program): let the window appear first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

} // namespace appgate
