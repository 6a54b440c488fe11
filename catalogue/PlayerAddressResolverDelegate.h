#pragma once
// What the address resolver (PlayerAddressResolver) tells the screen it resolves for: that the detail reply
// named the video's sources, and, for each of the three purposes, whether its resolver reply gave something
// to play. The screen implements it; the resolver knows the screen only through it. Main thread.

class PlayerAddressResolverDelegate {
public:
    enum class Purpose { StandardPlay, HighDefinitionPlay, OfflineCache };

    virtual ~PlayerAddressResolverDelegate() = default;
    // The detail reply named the video's sources (usable or not).
    virtual void resolverDidReadDetail() = 0;
    // A resolver reply for the purpose arrived: whether it gave something to play.
    virtual void resolverDidResolve(Purpose purpose, bool playable) = 0;
};
