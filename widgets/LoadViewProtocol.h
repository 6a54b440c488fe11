#pragma once
// What the pull-down header and the pull-up footer tell their owner. Every operation is optional: the
// defaults do nothing, so an owner overrides only what it answers. The views hold their owner weakly and
// say nothing to one that is gone. Main thread.

#include "foundation/Object.h"

class LoadView;
class RefurbishView;

class LoadViewProtocol {
public:
    virtual ~LoadViewProtocol() = default;

    // The header: a release past its height started a refresh (prepare), then the scroll settled (request).
    virtual void ToBeRefreshData(const ns::Ref<RefurbishView>& view) {}
    virtual void BeginRefreshData(const ns::Ref<RefurbishView>& view) {}
    // The owner's own step for a finished refresh, where it closes the header; the header never sends it.
    virtual void FinishedRefreshData(const ns::Ref<RefurbishView>& view) {}

    // The footer: the same for the next page.
    virtual void ToBeLoadingData(const ns::Ref<LoadView>& view) {}
    virtual void BeginLoadingData(const ns::Ref<LoadView>& view) {}
    virtual void FinishedLoadingData(const ns::Ref<LoadView>& view) {}

    // Part of the protocol's declaration; no view sends them.
    virtual void FinishedAndNoData() {}
    virtual void FinishedAndHaveData() {}
};
