#include "core/NetManager.h"

#include "core/DeviceMoniter.h"
#include "core/NetModule.h"
#include "core/NetworkChecker.h"
#include "device/Settings.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObserveNotification.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "models/Notices.h"

#include <utility>

double NetManager::tickInterval()
{
    const ns::Value setting = device::Settings::shared().value("SchedulerTickSeconds");
    return setting.isNumber() && setting.doubleValue() > 0 ? setting.doubleValue() : kTickInterval;
}

NetManager& NetManager::getInstance()
{
    return ns::SharedInstance<NetManager>::get(&NetManager::shutdown);
}

ns::Ref<NetManager> NetManager::init()
{
    auto me = self<NetManager>();
    m_timeWatcher = ns::Clock::now();
    // The thread's body holds the manager, as a thread holds its target.
    m_moniterThread = ns::alloc<ns::Thread>()->initWithBlock([me] { me->moniterThread(); });
    m_moniterThread->setName("NetManager");
    m_moniterThread->start();
    ns::observeNotification(me, notice::kNetworkStateNotify, &NetManager::networkStateNotify);
    return me;
}

void NetManager::moniterThread()
{
    // The timer keeps the manager alive until it is invalidated, as the platform's timers retain their target.
    m_timer = ns::Timer::scheduledTimer(tickInterval(), self<NetManager>(), &NetManager::moniterThreadUpdate, ns::Timer::Repeats::Yes);
    const auto loop = ns::RunLoop::current();
    while (loop->runOnce(ns::Clock::distantFuture())) {
    }
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void NetManager::moniterThreadUpdate(ns::Timer&)
{
    const double elapsed = ns::Clock::now() - m_timeWatcher;
    // By index: the list only grows, and only on this thread, so nothing a module does can invalidate it.
    for (std::size_t index = 0; index < m_moduleArray.size(); ++index) {
        const ns::Ref<NetModule> module = m_moduleArray[index];
        if (module->checkNetModule(elapsed))
            module->updateNetModule();
    }
}

void NetManager::registerNetModule(ns::Ref<NetModule> module)
{
    if (!module)
        return;
    ns::performOn(
        m_moniterThread,
        [me = self<NetManager>(), module = std::move(module)] { me->onRegisterNetModule(module); },
        ns::Wait::No);
}

void NetManager::onRegisterNetModule(const ns::Ref<NetModule>& module)
{
    module->lastTime = ns::Clock::now() - m_timeWatcher;
    module->networkFlag = m_networkFlag.load();
    module->setMoniterThread(m_moniterThread);
    m_moduleArray.push_back(module);
}

void NetManager::networkStateNotify(const ns::Notification&)
{
    m_networkFlag = DeviceMoniter::getInstance().getNetworkState();
    ns::performOn(m_moniterThread, [me = self<NetManager>()] { me->onNetworkStateNotify(); }, ns::Wait::No);
}

void NetManager::onNetworkStateNotify()
{
    const bool flag = m_networkFlag.load();
    for (const ns::Ref<NetModule>& module : m_moduleArray)
        module->networkFlag = flag;
}

void NetManager::shutdown()
{
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    ns::performOn(
        m_moniterThread,
        [this] {
            if (m_timer)
                m_timer->invalidate();
            m_timer.reset();
            // The modules may outlive the manager in their owners' hands; they must not keep its thread.
            for (const ns::Ref<NetModule>& module : m_moduleArray)
                module->setMoniterThread(nullptr);
            m_moduleArray.clear();
        },
        ns::Wait::Yes);
    ns::Ref<ns::Thread> thread = std::move(m_moniterThread);
    thread->cancel();
    // The last reference: destroying the thread object joins the thread.
    thread.reset();
}
