#include "tests/support/observed_form1.h"

namespace loomvane::test {

namespace {

// The window's count is private to it, and the window keeps no member for tests. The names in an
// explicit instantiation are not checked for access, so the one below hands the count's address to
// a function it defines. Once in the program, here.
qint32 TForm1::*counterField();

template <qint32 TForm1::*Field> struct CounterField
{
    friend qint32 TForm1::*counterField() { return Field; }
};
template struct CounterField<&TForm1::Counter>;

} // namespace

qint32 ObservedForm1::counter() const
{
    return this->*counterField();
}

} // namespace loomvane::test
