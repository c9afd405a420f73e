#pragma once

#include <QCoreApplication>

namespace loomvane::test {

// Handles the events already waiting, without waiting for new ones.
inline void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace loomvane::test
