#pragma once

#include <QHash>
#include <QString>

namespace loomvane::chart {

// Something worked out per text and kept for the next frames. Labels come and go with the
// bars, so the cache forgets everything once it holds MaxRemembered texts: an endless feed
// cannot make it grow.
template <class Value> class TextCache
{
public:
    static constexpr qsizetype MaxRemembered = 256;

    template <class Make> const Value& get(const QString& text, Make make) const
    {
        if (const auto it = m_values.constFind(text); it != m_values.constEnd())
            return *it;
        if (m_values.size() >= MaxRemembered)
            m_values.clear();
        return *m_values.insert(text, make(text));
    }

private:
    mutable QHash<QString, Value> m_values;
};

} // namespace loomvane::chart
