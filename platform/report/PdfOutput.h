#pragma once
#include <QString>

#include <vector>

namespace report
{

struct Document;
struct PlacedText;

// Writes laid-out pages to a PDF file, without any dialog; false when the file cannot be
// written. Fonts are embedded. `first` and `last` are 1-based and inclusive; 0 for `last`
// is the last page. A range holding no page of the document throws core::Failure with its
// text (pagesToPrint), and writes nothing. `placed`, when given, receives each line of text as it
// was placed.
bool writePdf(const Document& document, const QString& path, int first = 1, int last = 0,
    std::vector<PlacedText>* placed = nullptr);

} // namespace report
