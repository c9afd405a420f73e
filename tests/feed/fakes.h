#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace loomvane::testing {

struct FakeBar
{
    double x;
    double y;
    QString label;
    quint32 color;
};

// A bar series that logs every operation and can be told to fail its next add.
class FakeSeries
{
public:
    static constexpr quint32 DefaultColor = 0x20000000;

    void clear()
    {
        log.append("clear");
        bars.clear();
    }
    int count() const { return int(bars.size()); }
    void removeAt(int index)
    {
        if (index < 0 || index >= count())
            throw std::out_of_range("index out of range");
        log.append(QStringLiteral("remove x=%1").arg(bars[size_t(index)].x));
        bars.erase(bars.begin() + index);
    }
    int addXY(double x, double y, const QString& label, quint32 color)
    {
        if (failNextAdd) {
            failNextAdd = false;
            throw std::bad_alloc();
        }
        log.append(QStringLiteral("add x=%1").arg(x));
        bars.push_back({x, y, label, color});
        mostHeld = std::max(mostHeld, count());
        return count() - 1;
    }

    std::vector<FakeBar> bars;
    QStringList log;
    int mostHeld = 0;
    bool failNextAdd = false;
};

// A timer switch that logs the states it is asked for and can refuse to start.
class FakeTimer
{
public:
    void setEnabled(bool on)
    {
        if (on && !enabled && failToStart)
            throw std::runtime_error("Not enough timers available");
        requests.push_back(on);
        if (on != enabled)
            ++changes;
        enabled = on;
    }
    bool enabled = false;
    bool failToStart = false;
    int changes = 0;
    std::vector<bool> requests;
};

// Hands out a scripted sequence of draws, then repeats the last.
class ScriptedRandom
{
public:
    int next(int n)
    {
        lastRange = n;
        const int value = values.empty() ? 0 : values[std::min(index, values.size() - 1)];
        ++index;
        return value;
    }
    std::vector<int> values;
    size_t index = 0;
    int lastRange = 0;
};

struct FixedClock
{
    QDateTime reading;
    QDateTime now() const { return reading; }
};

} // namespace loomvane::testing
