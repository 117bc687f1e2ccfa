#pragma once
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Types a text key by key, accented letters included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Pastes a text with Ctrl+V in place of what the edit holds, as a user who copied it.
inline void pasteText(QWidget* w, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}
