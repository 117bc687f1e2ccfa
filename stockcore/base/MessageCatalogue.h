#pragma once
#include <QString>
#include <QStringList>

// The catalogue of the messages that the stock program shows about the user's data: a
// fixed table of code ("MVT_006": family, "_", three digits) and French text, built into
// the program. Callers show the text in the box of their choice.
namespace stock
{

// When `code` is in the catalogue (compared exactly: case and length count), `text`
// receives its text; otherwise `text` is left as the caller passed it.
void TexteMessage(const QString& code, QString& text);

// The text of `code`, or an empty text for a code that is not in the catalogue.
QString TexteMessage(const QString& code);

// Every code of the catalogue, in catalogue order.
QStringList catalogueCodes();

} // namespace stock
