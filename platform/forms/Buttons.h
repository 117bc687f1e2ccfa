#pragma once
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace forms
{

class Form;

// A push button with its object name.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& text);

} // namespace forms
