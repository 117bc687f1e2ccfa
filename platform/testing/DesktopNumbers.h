#pragma once
#include <clocale>

namespace testing_locale
{

// The C library's numbers under a French desktop's locale ("0,502") while the object lives,
// back to the C conventions that every main keeps after: shows that a writer does not lean on
// the C library's locale. The locale comes with Debian's locales-all (tools/setup).
class FrenchCNumbers
{
public:
    FrenchCNumbers()
        : set_(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr)
    {
    }
    ~FrenchCNumbers() { std::setlocale(LC_NUMERIC, "C"); }
    FrenchCNumbers(const FrenchCNumbers&) = delete;
    FrenchCNumbers& operator=(const FrenchCNumbers&) = delete;
    // Whether the machine has the locale.
    bool set() const { return set_; }

private:
    bool set_;
};

} // namespace testing_locale
