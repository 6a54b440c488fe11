#pragma once
// The cache policy of a URL request: a set of bits.
//  - memory or disk: a stored reply younger than the request's expiry age answers the request inside
//    send(), without a transfer (the memory level holds copies of what is on disk, so either bit reads
//    both levels);
//  - any bit set: a reply that arrives from the network is stored in the URL cache;
//  - none (0): the cache is neither read nor written; the request always goes to the network.
// A request that the cache does not answer always goes to the network, whatever the bits.

#include <limits>

namespace fw {

using URLRequestCachePolicy = unsigned;

inline constexpr URLRequestCachePolicy kURLRequestCachePolicyNone = 0;
inline constexpr URLRequestCachePolicy kURLRequestCachePolicyMemory = 1;
inline constexpr URLRequestCachePolicy kURLRequestCachePolicyDisk = 2;
inline constexpr URLRequestCachePolicy kURLRequestCachePolicyNetwork = 4;
inline constexpr URLRequestCachePolicy kURLRequestCachePolicyDefault =
    kURLRequestCachePolicyMemory | kURLRequestCachePolicyDisk | kURLRequestCachePolicyNetwork;

// Expiry ages, in seconds: a request with kURLCacheNeverExpires takes a stored reply of any age.
inline constexpr double kURLCacheNeverExpires = std::numeric_limits<double>::infinity();
inline constexpr double kURLCacheDefaultExpirationAge = 7 * 24 * 60 * 60;

} // namespace fw
