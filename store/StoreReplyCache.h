#pragma once
// How the store's cached lists keep their replies: in a response cache of their own on the Caches folder,
// stored permanently, fresh for 180 s (a fresh copy answers without asking the server, a stale one is
// revalidated), and the stored copy answers when the load fails. A reply that cannot be read empties the
// permanent store, so that a damaged copy is not served again. Main thread (the request's).

class ContentServiceRequest;

inline constexpr double kStoreReplySecondsToCache = 180;

// Gives the request a response cache (the application's response cache on the Caches folder when it has
// none) and the settings above.
void useStoreReplyCache(ContentServiceRequest& request);
// Removes every reply stored permanently in the request's response cache (without one, in the application's
// response cache folder).
void clearStoreReplyCache(const ContentServiceRequest& request);
