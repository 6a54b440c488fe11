/*
 * Times and opens the next segment of a video for the detail page. scheduleNext arms a one-shot
 * timer on the main run loop, open checks the index and presents the player, and cancel disarms
 * the timer.
 */
#include "catalogue/PlayerSegmentChain.h"

#include "catalogue/PlayerAddressResolver.h"
#include "foundation/RunLoop.h"
#include "player/PlayerScreens.h"
#include "uikit/ViewController.h"

#include <utility>

PlayerSegmentChain::PlayerSegmentChain(const ns::Ref<ui::ViewController>& page, ns::Ref<PlayerAddressResolver> resolver)
    : m_page(page)
    , m_resolver(std::move(resolver))
{
}

void PlayerSegmentChain::scheduleNext(std::int64_t next, bool controlFull)
{
    // The timer's block holds the chain only weakly, so a chain released before the delay runs out
    // opens nothing.
    const ns::Weak<PlayerSegmentChain> weak = self<PlayerSegmentChain>();
    // Resetting the scoped timer with the new one drops any opening still due.
    m_nextSegment.reset(ns::RunLoop::main()->postAfter(kNextSegmentDelay, [weak, next, controlFull] {
        if (auto chain = weak.lock())
            chain->open(next, controlFull);
    }));
}

void PlayerSegmentChain::open(std::int64_t segment, bool controlFull)
{
    auto page = m_page.lock();
    const auto& segments = m_resolver->playerRealUrls();
    // The segment list is read when the timer fires, not when it was armed, so the index is
    // checked against the resolver's list as it is then.
    if (!page || !segments || segment < 0 || static_cast<std::uint64_t>(segment) >= segments->size())
        return;
    presentPlayerScreen(*page, controlFull, (*segments)[static_cast<std::size_t>(segment)], segment, page);
}

void PlayerSegmentChain::cancel()
{
    m_nextSegment.reset();
}
