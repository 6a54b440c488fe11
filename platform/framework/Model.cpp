/*
 * Keeps a model's delegates weakly and tells them how loads go. Adding a delegate drops expired
 * entries and skips one already listed. Removing a delegate also drops expired entries. Each didX
 * call sends one message to the live delegates, in the order they were added.
 */
#include "framework/Model.h"

#include "framework/ModelDelegate.h"

#include <algorithm>

namespace fw {

namespace {

// Same object, whichever base the references point at.
bool sameObject(const ns::Weak<ModelDelegate>& a, const ns::Weak<ModelDelegate>& b)
{
    // Two weak references name the same object when neither owner orders before the other, so one
    // delegate reached through different base pointers is listed once.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

std::vector<ns::Ref<ModelDelegate>> Model::delegates() const
{
    std::vector<ns::Ref<ModelDelegate>> live;
    for (const auto& weak : m_delegates) {
        if (auto delegate = weak.lock())
            live.push_back(std::move(delegate));
    }
    return live;
}

void Model::addDelegate(const ns::Ref<ModelDelegate>& delegate)
{
    if (!delegate)
        return;
    // Dead delegates are pruned here as well as on removal, so repeated adds by short-lived
    // delegates do not grow the list.
    std::erase_if(m_delegates, [](const ns::Weak<ModelDelegate>& weak) { return weak.expired(); });
    ns::Weak<ModelDelegate> weak = delegate;
    // A delegate already present keeps its place in the order; the second add does nothing.
    if (std::none_of(m_delegates.begin(), m_delegates.end(),
            [&](const ns::Weak<ModelDelegate>& other) { return sameObject(other, weak); }))
        m_delegates.push_back(std::move(weak));
}

void Model::removeDelegate(const ns::Ref<ModelDelegate>& delegate)
{
    ns::Weak<ModelDelegate> weak = delegate;
    // Every expired entry is removed along with the named delegate, whether or not the named one
    // was listed.
    std::erase_if(m_delegates,
        [&](const ns::Weak<ModelDelegate>& other) { return other.expired() || sameObject(other, weak); });
}

void Model::tellDelegates(const std::function<void(ModelDelegate&, const ns::Ref<Model>&)>& message)
{
    // The model and every delegate stay alive while they are told; the list is copied first, so a
    // delegate may change it (or release the model) during delivery.
    auto model = self<Model>();
    // delegates() returns a fresh vector of strong references, so delivery is unaffected by adds
    // or removals made during it.
    for (const auto& delegate : delegates())
        message(*delegate, model);
}

void Model::didStartLoad()
{
    tellDelegates([](ModelDelegate& delegate, const ns::Ref<Model>& model) { delegate.modelDidStartLoad(model); });
}

void Model::didFinishLoad()
{
    tellDelegates([](ModelDelegate& delegate, const ns::Ref<Model>& model) { delegate.modelDidFinishLoad(model); });
}

void Model::didFailLoad(const std::string& error)
{
    tellDelegates([&](ModelDelegate& delegate, const ns::Ref<Model>& model) { delegate.didFailLoadWithError(model, error); });
}

void Model::didCancelLoad()
{
    tellDelegates([](ModelDelegate& delegate, const ns::Ref<Model>& model) { delegate.modelDidCancelLoad(model); });
}

void Model::didChange()
{
    tellDelegates([](ModelDelegate& delegate, const ns::Ref<Model>& model) { delegate.modelDidChange(model); });
}

} // namespace fw
