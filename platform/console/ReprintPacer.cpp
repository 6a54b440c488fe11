#include "console/ReprintPacer.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"

namespace console {

bool ReprintPacer::mayLook()
{
    const double wait = m_hasLooked ? m_lastLook + kInterval - ns::Clock::now() : 0;
    if (wait <= 0)
        return true;
    // The timer's only work is to wake the loop, whose owner then asks again.
    if (!m_wakeUp)
        m_wakeUp.reset(ns::RunLoop::main()->postAfter(wait, [] {}));
    return false;
}

void ReprintPacer::looked()
{
    m_lastLook = ns::Clock::now();
    m_hasLooked = true;
    m_wakeUp.reset();
}

} // namespace console
