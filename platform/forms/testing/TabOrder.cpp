/*
 * Presses Tab through a live window and compares the path of the focus with the places of the
 * controls on the screen. The walk collects controls until one repeats, and leaves the focus where
 * the last Tab put it. The fault search reads both that list and that focus, so nothing may move
 * the focus between the two. Each fault text then becomes one test failure.
 */
#include "platform/forms/testing/TabOrder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace forms
{
namespace
{

// The control that a focused widget stands for: the one whose focus it takes.
QWidget* controlOf(QWidget* w)
{
    // The climb goes on with the new `w` after a match, so nested proxies resolve to the outermost
    // control. A null `w` gives null.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (p->focusProxy() == w)
            w = p;
    return w;
}

QWidget* focused()
{
    return controlOf(QApplication::focusWidget());
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// A widget inside a control that takes the focus itself (the editor of a list) is part of it.
bool insideControl(const QWidget* w)
{
    // An ancestor with a focus proxy does not count: its inner widget holds the real focus and
    // must still be checked.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if ((p->focusPolicy() & Qt::TabFocus) && !p->focusProxy())
            return true;
    return false;
}

QRect placeOf(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

QList<QWidget*> tabWalk(QWidget* first)
{
    QList<QWidget*> walk;
    QApplication::setActiveWindow(first->window());
    first->setFocus(Qt::TabFocusReason);
    QWidget* at = focused();
    // Stopping at any control already seen, not just the first, ends the walk even when Tab
    // circles among later controls.
    while (at && !walk.contains(at)) {
        walk << at;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The key goes to the widget that really has the focus, which may be inside the control
        // listed.
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        at = focused();
    }
    return walk;
}

QStringList tabOrderFaults(QWidget* first)
{
    QStringList faults;
    QWidget* window = first->window();
    const QList<QWidget*> walk = tabWalk(first);
    QWidget* last = walk.isEmpty() ? nullptr : walk.last();
    // Where Tab went from the last control: back to the first, or somewhere it had been.
    QWidget* after = focused();
    if (last && after == last)
        faults << QStringLiteral("%1 garde la tabulation").arg(nameOf(last));
    else if (last && after != walk.first())
        faults << QStringLiteral("de %1, la tabulation revient à %2 et non à %3")
                      .arg(nameOf(last), after ? nameOf(after) : QStringLiteral("rien"),
                          nameOf(walk.first()));
    for (int i = 1; i < walk.size(); ++i) {
        const QRect from = placeOf(walk[i - 1]);
        const QRect to = placeOf(walk[i]);
        // Overlapping heights make one line: rows 10 to 29 and 25 to 44 compare by left edge, 10
        // to 29 and 30 to 49 by centre height.
        const bool sameLine = from.top() <= to.bottom() && to.top() <= from.bottom();
        if (sameLine ? to.left() < from.left() : to.center().y() < from.center().y())
            faults << QStringLiteral("la tabulation va de %1 à %2, %3")
                          .arg(nameOf(walk[i - 1]), nameOf(walk[i]),
                              sameLine ? QStringLiteral("vers la gauche")
                                       : QStringLiteral("vers le haut"));
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)
            || w->focusProxy() || insideControl(w))
            continue;
        if (QWidget* control = controlOf(w); !walk.contains(control))
            faults << QStringLiteral("la tabulation n'atteint jamais %1").arg(nameOf(control));
    }
    // Several inner widgets can stand for one control and give the same text.
    faults.removeDuplicates();
    return faults;
}

void expectTabFollowsTheScreen(QWidget* first)
{
    ASSERT_NE(first, nullptr);
    for (const QString& fault : tabOrderFaults(first))
        ADD_FAILURE() << first->window()->objectName().toStdString() << " : "
                      << fault.toStdString();
}

} // namespace forms
