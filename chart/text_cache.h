#pragma once

#include <QHash>
#include <QString>

namespace loomvane::chart {

// Something worked out per text and kept while the text is in use. Labels come and go with the
// bars, so what a round of use (one layout) did not touch is forgotten when the round ends: an
// endless feed cannot make it grow, and a label held across ticks is worked out only once.
template <class Value> class TextCache
{
public:
    template <class Make> const Value& get(const QString& text, Make make) const
    {
        auto it = m_entries.find(text);
        if (it == m_entries.end())
            it = m_entries.insert(text, Entry{make(text), m_round});
        it->usedInRound = m_round;
        return it->value;
    }

    // Forgets what was not used since the last call, then starts a new round.
    void endRound()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->usedInRound != m_round)
                it = m_entries.erase(it);
            else
                ++it;
        }
        ++m_round;
    }

    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry
    {
        Value value;
        quint64 usedInRound = 0;
    };
    mutable QHash<QString, Entry> m_entries;
    quint64 m_round = 0;
};

} // namespace loomvane::chart
