#pragma once
// What the player screen with the full-screen advert tells the screen that opened it: a segment of a
// segment list played to its end, so the next one (its index given) may follow. Main thread.

#include <cstdint>

class PlayerVideoAdViewDelegate {
public:
    virtual ~PlayerVideoAdViewDelegate() = default;
    virtual void PlayerVideoAdViewPlaybackEnded(std::int64_t nextIndex) = 0;
};
