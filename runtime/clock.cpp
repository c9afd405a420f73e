#include "runtime/clock.h"

#include <utility>

namespace loomvane {
namespace {

std::function<QDateTime()>& clockSource()
{
    static std::function<QDateTime()> source;
    return source;
}

} // namespace

QDateTime SystemClock::now() const
{
    const auto& source = clockSource();
    return source ? source() : QDateTime::currentDateTime();
}

void setSystemClockSource(std::function<QDateTime()> source)
{
    clockSource() = std::move(source);
}

} // namespace loomvane
