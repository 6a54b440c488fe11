#pragma once
// The base of the framework's data models: something a list screen shows, which loads its content,
// perhaps page by page, and tells its delegates how the load goes.
//
// The base keeps the delegate list (held weakly: a destroyed delegate is skipped, and a delegate may add
// or remove delegates while it is being told) and the tell-the-delegates helpers that subclasses call.
// Its own answers describe a model that holds everything at once: loaded, never loading, never outdated;
// load, cancel, invalidate and reset do nothing. Subclasses override what they do differently.
// Main thread only.

#include "foundation/Object.h"
#include "framework/URLRequestCachePolicy.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class ModelDelegate;

class Model : public ns::Object {
public:
    // The delegates still alive, in the order they were added.
    std::vector<ns::Ref<ModelDelegate>> delegates() const;
    // Adds a delegate (held weakly); adding one already present does nothing.
    void addDelegate(const ns::Ref<ModelDelegate>& delegate);
    void removeDelegate(const ns::Ref<ModelDelegate>& delegate);

    virtual bool isLoaded() const { return true; }
    virtual bool isLoading() const { return false; }
    virtual bool isLoadingMore() const { return false; }
    // Whether the content should be loaded again before it is shown.
    virtual bool isOutdated() const { return false; }
    // Whether the last page has been loaded, so that loading more would bring nothing new (a model that
    // loads page by page answers it; the base never knows).
    virtual bool finished() const { return false; }

    // Loads the first page (more false) or the next one (more true) under the cache policy.
    virtual void load(URLRequestCachePolicy cachePolicy, bool more)
    {
        (void)cachePolicy;
        (void)more;
    }
    // Stops a load in flight.
    virtual void cancel() {}
    // Marks the content outdated; with erase, also drops what is stored for it.
    virtual void invalidate(bool erase) { (void)erase; }
    // Forgets what the last load left behind, so that the next load starts afresh.
    virtual void reset() {}

    // Tell every live delegate, in order.
    void didStartLoad();
    void didFinishLoad();
    void didFailLoad(const std::string& error);
    void didCancelLoad();
    void didChange();

private:
    void tellDelegates(const std::function<void(ModelDelegate&, const ns::Ref<Model>&)>& message);

    std::vector<ns::Weak<ModelDelegate>> m_delegates;
};

} // namespace fw
