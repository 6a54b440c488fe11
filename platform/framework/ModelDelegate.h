#pragma once
// What a model tells its delegates (data sources, table delegates), all on the main thread. Every
// operation is optional (the defaults do nothing).

#include "foundation/Object.h"

#include <string>

namespace fw {

class Model;

class ModelDelegate {
public:
    virtual ~ModelDelegate() = default;

    virtual void modelDidStartLoad(const ns::Ref<Model>& model) { (void)model; }
    virtual void modelDidFinishLoad(const ns::Ref<Model>& model) { (void)model; }
    // The error is a short readable text; empty when the model has none to give.
    virtual void didFailLoadWithError(const ns::Ref<Model>& model, const std::string& error)
    {
        (void)model;
        (void)error;
    }
    virtual void modelDidCancelLoad(const ns::Ref<Model>& model) { (void)model; }
    // The model's content changed outside a load.
    virtual void modelDidChange(const ns::Ref<Model>& model) { (void)model; }
};

} // namespace fw
