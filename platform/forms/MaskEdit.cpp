/*
 * Translates Delphi edit masks to Qt's and reads a masked field back with its blanks.
 * setEditMask() keeps the original mask, applies the translated one and records what an empty
 * field displays, which isBlank() later compares with. Without a mask, both readers fall back on
 * the plain text.
 */
#include "platform/forms/MaskEdit.h"

namespace forms
{
namespace
{

// Characters that mean something in a Qt mask and must be escaped to stand for themselves.
bool qtSpecial(QChar c)
{
    return QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};").contains(c);
}

} // namespace

QString qtInputMask(const QString& delphiMask)
{
    // Only the first and third parts are used, the third giving the blank character, "_" by
    // default. "!99/99/00;1;_" becomes "00/00/99;_": the "!" goes, the digits swap and the slashes
    // stay.
    const QStringList parts = delphiMask.split(u';');
    const QString mask = parts.value(0);
    const QString blank
        = parts.size() >= 3 && !parts.at(2).isEmpty() ? parts.at(2).left(1) : QStringLiteral("_");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'!' && i == 0)
            continue; // Delphi's "blanks lead": nothing in Qt
        // A backslash that ends the mask has nothing to escape and falls through to the default
        // case, as a literal.
        if (c == u'\\' && i + 1 < mask.size()) {
            const QChar lit = mask.at(++i);
            if (qtSpecial(lit))
                out += u'\\';
            out += lit;
            continue;
        }
        // Tested before the switch, which would otherwise take the pair as lower case followed by
        // upper case.
        if (c == u'<' && i + 1 < mask.size() && mask.at(i + 1) == u'>') {
            out += u'!';
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case '0':
            // The two digit codes have opposite meanings: Qt's "9" is the required digit and its
            // "0" the optional one.
            out += u'9';
            break;
        case '9':
            out += u'0';
            break;
        case 'L':
            out += u'A';
            break;
        case 'l':
            out += u'a';
            break;
        case 'A':
            out += u'N';
            break;
        case 'a':
            out += u'n';
            break;
        case 'C':
            out += u'X';
            break;
        case 'c':
            out += u'x';
            break;
        case '#':
            out += u'#';
            break;
        case '>':
            out += u'>';
            break;
        case '<':
            out += u'<';
            break;
        case '_':
            out += u' ';
            break;
        default:
            // A Delphi literal such as "H" would be a hexadecimal digit in Qt, hence the
            // backslash.
            if (qtSpecial(c))
                out += u'\\';
            out += c;
        }
    }
    return out + u';' + blank;
}

MaskEdit::MaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void MaskEdit::setEditMask(const QString& delphiMask)
{
    editMask_ = delphiMask;
    const QString mask = delphiMask.isEmpty() ? QString() : qtInputMask(delphiMask);
    // A scratch field gives the display of the empty mask, whatever this field holds.
    QLineEdit blank;
    blank.setInputMask(mask);
    blankDisplay_ = blank.displayText();
    setInputMask(mask);
}

QString MaskEdit::maskedText() const
{
    if (inputMask().isEmpty())
        return text();
    const QChar blank = inputMask().back();
    // displayText() keeps the positions not typed, which text() would drop.
    QString t = displayText();
    if (blank != u' ')
        t.replace(blank, u' ');
    return t;
}

bool MaskEdit::isBlank() const
{
    if (inputMask().isEmpty())
        return text().isEmpty();
    return displayText() == blankDisplay_;
}

} // namespace forms
