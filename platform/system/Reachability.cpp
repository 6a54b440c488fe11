#include "system/Reachability.h"

#include "device/Network.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"

#include <utility>

namespace sys {

namespace {

    // Host names are case-insensitive and may end with the root's dot.
    bool isUnresolvable(std::string_view hostName)
    {
        std::string name = ns::lowercase(hostName);
        if (!name.empty() && name.back() == '.')
            name.pop_back();
        const std::string domain = Reachability::kUnresolvableDomain;
        return name == domain || ns::hasSuffix(name, "." + domain);
    }

    std::uint32_t flagsForKind(device::NetworkKind kind)
    {
        switch (kind) {
        case device::NetworkKind::WiFi:
            return Reachability::kReachable;
        case device::NetworkKind::Cellular:
            return Reachability::kReachable | Reachability::kIsWWAN;
        case device::NetworkKind::None:
            return 0;
        }
        return 0;
    }

} // namespace

ns::Ref<Reachability> Reachability::reachabilityWithHostName(std::string_view hostName)
{
    if (hostName.empty())
        return nullptr;
    return ns::alloc<Reachability>(Made {}, std::string(hostName));
}

Reachability::Reachability(Made, std::string hostName)
    : m_hostName(std::move(hostName))
    , m_resolvable(!isUnresolvable(m_hostName))
{
}

Reachability::~Reachability() = default;

std::uint32_t Reachability::currentFlags() const
{
    return resolvable() ? flagsForKind(device::Network::kind()) : 0;
}

bool Reachability::getFlags(std::uint32_t& flags) const
{
    if (!resolvable())
        return false;
    flags = currentFlags();
    return true;
}

bool Reachability::setCallback(Callback callback)
{
    std::lock_guard guard(m_lock);
    m_callback = std::move(callback);
    return true;
}

bool Reachability::scheduleWithRunLoop(ns::RunLoop& loop)
{
    auto loopRef = loop.self<ns::RunLoop>();
    if (!loopRef)
        return false;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_observation)
            return false;
        m_loop = loopRef;
        generation = ++m_generation;
        m_observation = ns::NotificationCenter::defaultCenter().addObserverForName(
            device::Network::kNetworkDidChangeNotification, {},
            [weak = ns::Weak<Reachability>(self<Reachability>())](const ns::Notification&) {
                if (auto me = weak.lock())
                    me->networkDidChange();
            });
    }
    // As the platform does, the current state comes once by itself: without it a caller that waits for
    // callbacks would know nothing until the network first changes. It is read when it is delivered, so a
    // change racing with the scheduling can never leave an older state last.
    postDelivery(*loopRef, std::nullopt, generation);
    return true;
}

bool Reachability::unscheduleFromRunLoop(ns::RunLoop& loop)
{
    ns::NotificationCenter::Observation observation;
    {
        std::lock_guard guard(m_lock);
        if (!m_observation || m_loop.lock().get() != &loop)
            return false;
        observation = std::move(m_observation);
        m_loop.reset();
        ++m_generation;
    }
    // Removed outside the lock: a delivery under way on another thread may be waiting for it.
    observation.reset();
    return true;
}

void Reachability::networkDidChange()
{
    // The flags of the network this change brought, read now, so that each change reports its own.
    const std::uint32_t flags = currentFlags();
    ns::Ref<ns::RunLoop> loop;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(m_lock);
        loop = m_loop.lock();
        generation = m_generation;
    }
    if (loop)
        postDelivery(*loop, flags, generation);
}

void Reachability::postDelivery(ns::RunLoop& loop, std::optional<std::uint32_t> flags, std::uint64_t generation)
{
    loop.post([weak = ns::Weak<Reachability>(self<Reachability>()), flags, generation] {
        if (auto me = weak.lock())
            me->deliver(flags, generation);
    });
}

void Reachability::deliver(std::optional<std::uint32_t> flags, std::uint64_t generation)
{
    Callback callback;
    {
        std::lock_guard guard(m_lock);
        if (generation != m_generation || !m_observation)
            return;
        callback = m_callback;
    }
    if (callback)
        callback(flags.value_or(currentFlags()));
}

} // namespace sys
