/*
 * A single function-local static ProtocolWaits is what Waits() returns. ScopedTestWaits overwrites
 * it and restores the saved copy when destroyed.
 */
#include "link/protocol_waits.h"

namespace doralix {

namespace {
ProtocolWaits &Current()
{
    static ProtocolWaits waits;
    return waits;
}
} // namespace

const ProtocolWaits &Waits() { return Current(); }

ScopedTestWaits::ScopedTestWaits(const ProtocolWaits &waits) : m_previous(Current())
{
    Current() = waits;
}

ScopedTestWaits::~ScopedTestWaits() { Current() = m_previous; }

} // namespace doralix
