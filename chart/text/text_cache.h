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
        auto it = entries_.find(text);
        if (it == entries_.end())
            it = entries_.insert(text, Entry{make(text), round_});
        it->usedInRound = round_;
        return it->value;
    }

    // What is kept for the text, counted as used; null when nothing is.
    const Value* find(const QString& text) const
    {
        const auto it = entries_.find(text);
        if (it == entries_.end())
            return nullptr;
        it->usedInRound = round_;
        return &it->value;
    }

    // Counts the text as used in this round, if it is kept.
    void keep(const QString& text)
    {
        const auto it = entries_.find(text);
        if (it != entries_.end())
            it->usedInRound = round_;
    }

    // Forgets what was not used since the last call, then starts a new round.
    void endRound()
    {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->usedInRound != round_)
                it = entries_.erase(it);
            else
                ++it;
        }
        ++round_;
    }

    qsizetype size() const { return entries_.size(); }

private:
    struct Entry
    {
        Value value;
        quint64 usedInRound = 0;
    };
    mutable QHash<QString, Entry> entries_;
    quint64 round_ = 0;
};

} // namespace loomvane::chart
