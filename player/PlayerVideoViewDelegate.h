#pragma once
// What the player screen with the interstitial advert tells the screen that opened it: a segment of a
// segment list played to its end, so the next one (its index given) may follow. Main thread.

#include <cstdint>

class PlayerVideoViewDelegate {
public:
    virtual ~PlayerVideoViewDelegate() = default;
    virtual void PlayerVideoViewPlaybackEnded(std::int64_t nextIndex) = 0;
};
