/*
 * Drives a screen from its model. The model is created lazily by model(), and this controller
 * joins its delegates. The model's delegate calls and refresh() both end in updateView(), which
 * picks one of four states. enterState() then makes the show... calls that hide the old state and
 * show the new one. The flags m_hasLoadedModel and m_hasShownModel supply the firstTime arguments,
 * and setModel() and invalidateModel() reset them. m_modelChanged makes a shown model be shown
 * again.
 */
#include "framework/ModelViewController.h"

#include "framework/Model.h"

namespace fw {

ModelViewController::~ModelViewController() = default;

ns::Ref<Model> ModelViewController::createModel()
{
    return ns::alloc<Model>();
}

ns::Ref<Model> ModelViewController::model()
{
    // attach() runs before didChangeModel(), so a subclass hook already finds this controller
    // among the model's delegates. Any query here, such as shouldLoad(), can create the model.
    if (!m_model) {
        m_model = createModel();
        attach(m_model);
        didChangeModel();
    }
    return m_model;
}

void ModelViewController::attach(const ns::Ref<Model>& model)
{
    if (model)
        model->addDelegate(self<ModelDelegate>());
}

void ModelViewController::detach()
{
    if (m_model)
        m_model->removeDelegate(self<ModelDelegate>());
}

void ModelViewController::setModel(const ns::Ref<Model>& model)
{
    // Setting the same model again keeps the error, the flags and the shown state.
    if (model == m_model)
        return;
    detach();
    m_model = model;
    attach(m_model);
    m_modelError.reset();
    m_hasLoadedModel = false;
    m_hasShownModel = false;
    // With the state set to None, the next enterState() makes a fresh show(true) call and no
    // show(false) call for the state on screen.
    invalidateView();
    didChangeModel();
    if (isViewLoaded())
        updateView();
}

void ModelViewController::invalidateModel()
{
    detach();
    m_model = nullptr;
    m_modelError.reset();
    m_hasLoadedModel = false;
    m_hasShownModel = false;
    invalidateView();
    // Only a visible screen rebuilds at once. Otherwise the new model is made on next use, for
    // example by the refresh in viewWillAppear.
    if (isViewAppearing() || isAppeared())
        refresh();
}

void ModelViewController::invalidateView()
{
    m_state = State::None;
}

bool ModelViewController::shouldLoad()
{
    const auto current = model();
    // A stored error blocks automatic loading, so a failed model is not retried on each
    // appearance; reload() clears the error.
    return !current->isLoaded() && !current->isLoading() && !m_modelError;
}

bool ModelViewController::shouldReload()
{
    const auto current = model();
    return !m_modelError && current->isOutdated() && !current->isLoading();
}

bool ModelViewController::canShowModel()
{
    return model()->isLoaded();
}

void ModelViewController::reload()
{
    m_modelError.reset();
    model()->load(kURLRequestCachePolicyNetwork, false);
    updateView();
}

void ModelViewController::reloadIfNeeded()
{
    if (shouldReload())
        reload();
}

void ModelViewController::refresh()
{
    if (shouldLoad())
        model()->load(kURLRequestCachePolicyDefault, false);
    else if (shouldReload())
        model()->load(kURLRequestCachePolicyNetwork, false);
    updateView();
}

void ModelViewController::updateView()
{
    const auto current = model();
    State next;
    // Showing the model wins over loading, so a loaded model that reloads stays on screen. The
    // error appears only when nothing can be shown and no load runs.
    if (canShowModel())
        next = State::Model;
    else if (current->isLoading())
        next = State::Loading;
    else if (m_modelError)
        next = State::Error;
    else
        next = State::Empty;
    enterState(next);
}

void ModelViewController::enterState(State state)
{
    // Example: a load finishes while the model is shown. m_modelChanged is true and next is Model,
    // so showModel(true) is called again without a showModel(false) first.
    const bool reshow = state == State::Model && m_state == State::Model && m_modelChanged;
    // The flag is cleared on every entry. A change noticed while another state is shown therefore
    // causes no extra showModel later.
    m_modelChanged = false;
    if (state == m_state && !reshow)
        return;
    const auto previous = m_state;
    m_state = state;
    // Leaving None, the state after invalidateView(), hides nothing.
    if (previous != state) {
        switch (previous) {
        case State::Loading: showLoading(false); break;
        case State::Model: showModel(false); break;
        case State::Empty: showEmpty(false); break;
        case State::Error: showError(false); break;
        case State::None: break;
        }
    }
    switch (state) {
    case State::Loading: showLoading(true); break;
    case State::Model: {
        showModel(true);
        // firstTime is true only on the first showing since the model was set or dropped.
        const bool firstTime = !m_hasShownModel;
        m_hasShownModel = true;
        didShowModel(firstTime);
        break;
    }
    case State::Empty: showEmpty(true); break;
    case State::Error: showError(true); break;
    case State::None: break;
    }
}

void ModelViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    refresh();
}

void ModelViewController::didReceiveMemoryWarning()
{
    ViewController::didReceiveMemoryWarning();
    // The view is gone, so the shown state is forgotten. The next appearance then shows its state
    // afresh.
    if (!isViewLoaded())
        invalidateView();
}

void ModelViewController::modelDidStartLoad(const ns::Ref<Model>& model)
{
    // Calls from any model other than the current one, such as a replaced model still reporting,
    // are ignored.
    if (model == m_model)
        updateView();
}

void ModelViewController::modelDidFinishLoad(const ns::Ref<Model>& model)
{
    if (model != m_model)
        return;
    m_modelError.reset();
    const bool firstTime = !m_hasLoadedModel;
    m_hasLoadedModel = true;
    // Marks the model as changed, so the updateView() below shows it again even if it is already
    // shown.
    m_modelChanged = true;
    didLoadModel(firstTime);
    updateView();
}

void ModelViewController::didFailLoadWithError(const ns::Ref<Model>& model, const std::string& error)
{
    if (model != m_model)
        return;
    // Until reload() or a finished load clears it, this error keeps shouldLoad() and
    // shouldReload() false.
    m_modelError = error;
    updateView();
}

void ModelViewController::modelDidCancelLoad(const ns::Ref<Model>& model)
{
    if (model == m_model)
        updateView();
}

void ModelViewController::modelDidChange(const ns::Ref<Model>& model)
{
    if (model != m_model)
        return;
    m_modelChanged = true;
    updateView();
}

} // namespace fw
