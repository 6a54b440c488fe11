/*
 * Gives one location report per run. startUpdatingLocation posts report() to the main loop, tagged
 * with a new run number. stopUpdatingLocation advances that number. report() checks that its run
 * is still current before it reads the settings and calls the delegate.
 */
#include "system/LocationManager.h"

#include "foundation/RunLoop.h"
#include "foundation/ThreadCheck.h"

namespace sys {

ns::Ref<LocationManager> LocationManager::init()
{
    return self<LocationManager>();
}

void LocationManager::startUpdatingLocation()
{
    ns::checkMainThread();
    // A second start while running posts no second report.
    if (m_updating)
        return;
    m_updating = true;
    const std::uint64_t run = ++m_run;
    ns::RunLoop::main()->post([weak = ns::Weak<LocationManager>(self<LocationManager>()), run] {
        if (auto manager = weak.lock())
            manager->report(run);
    });
}

void LocationManager::stopUpdatingLocation()
{
    ns::checkMainThread();
    m_updating = false;
    ++m_run;
}

void LocationManager::report(std::uint64_t run)
{
    // After a stop, or a stop followed by a new start, the old run's report finds its number stale
    // and does nothing.
    if (!m_updating || run != m_run)
        return;
    auto delegate = m_delegate.lock();
    // With no delegate the report is lost, yet m_updating stays true, so no later report follows
    // until a stop and a new start.
    if (!delegate)
        return;
    auto me = self<LocationManager>();
    // Services are checked first: when they are switched off, Denied is reported even if a
    // position is set.
    if (!locationServicesEnabled()) {
        delegate->didFailWithError(me, locationError(LocationErrorCode::Denied));
        return;
    }
    if (const auto position = devicePosition())
        delegate->didUpdateToLocation(me, *position);
    else
        delegate->didFailWithError(me, locationError(LocationErrorCode::LocationUnknown));
}

} // namespace sys
