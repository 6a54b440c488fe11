#pragma once
// A screen that shows a model. The model is made on first use (createModel; a plain fw::Model by
// default), and this controller becomes its delegate. When the view is about to appear the screen
// refreshes: the model loads when it should (never loaded and not loading, or outdated), and the screen
// shows one of loading, model, empty or error (the show... members, which subclasses such as the table
// controller override). Every model delegate call updates the shown state again.
//
// State choice (updateView): loading while the model loads and nothing can be shown; the model when
// canShowModel() answers true; an error when the last load failed; else empty. A show... call is made
// when its state changes, with false for the state left and true for the state entered; showModel(true)
// is also made again after a finished load or a change of the model while the model is shown. A failed
// load is not retried on its own: reload() tries again. Main thread only.

#include "framework/ModelDelegate.h"
#include "framework/ViewController.h"

#include <optional>
#include <string>

namespace fw {

class Model;

class ModelViewController : public ViewController, public ModelDelegate {
public:
    ~ModelViewController() override;

    // The model, made with createModel() on first use.
    ns::Ref<Model> model();
    // Replaces the model (this controller leaves the old one's delegates and joins the new one's).
    void setModel(const ns::Ref<Model>& model);
    bool isModelCreated() const { return m_model != nullptr; }
    // The error of the last failed load; none after a successful one.
    const std::optional<std::string>& modelError() const { return m_modelError; }
    void setModelError(std::optional<std::string> error) { m_modelError = std::move(error); }

    // Drops the model; the next use makes a new one.
    void invalidateModel();
    // Forgets the shown state, so that the next updateView() makes its show... call again (after the
    // view was unloaded, say).
    void invalidateView();
    // Shows the state that matches the model now.
    void updateView();

    // Whether the model should load now: never loaded, not loading and no failed load (the default).
    virtual bool shouldLoad();
    // Whether the model should load again: outdated and not loading (the default).
    virtual bool shouldReload();
    virtual bool shouldLoadMore() { return false; }
    // Whether the model holds something to show (the default: it is loaded).
    virtual bool canShowModel();

    // Loads the first page from the network (forgetting a failed load), then updates the view.
    void reload();
    // Reloads when shouldReload() answers true.
    void reloadIfNeeded();
    // Loads when shouldLoad() answers true (the cache may answer), reloads when shouldReload() does, then
    // updates the view.
    void refresh();

    // State changes.
    virtual void showLoading(bool show) { (void)show; }
    virtual void showModel(bool show) { (void)show; }
    virtual void showEmpty(bool show) { (void)show; }
    virtual void showError(bool show) { (void)show; }
    // After a finished load (firstTime on the first one) and after the model is shown.
    virtual void didLoadModel(bool firstTime) { (void)firstTime; }
    virtual void didShowModel(bool firstTime) { (void)firstTime; }
    // Called when the model changes (createModel or setModel): for a subclass to attach to it.
    virtual void didChangeModel() {}

    bool isShowingLoading() const { return m_state == State::Loading; }
    bool isShowingModel() const { return m_state == State::Model; }
    bool isShowingEmpty() const { return m_state == State::Empty; }
    bool isShowingError() const { return m_state == State::Error; }

    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // The model's delegate calls.
    void modelDidStartLoad(const ns::Ref<Model>& model) override;
    void modelDidFinishLoad(const ns::Ref<Model>& model) override;
    void didFailLoadWithError(const ns::Ref<Model>& model, const std::string& error) override;
    void modelDidCancelLoad(const ns::Ref<Model>& model) override;
    void modelDidChange(const ns::Ref<Model>& model) override;

protected:
    // Makes the model on first use; the default is a plain fw::Model.
    virtual ns::Ref<Model> createModel();

private:
    enum class State { None, Loading, Model, Empty, Error };
    void enterState(State state);
    void attach(const ns::Ref<Model>& model);
    void detach();

    ns::Ref<Model> m_model;
    std::optional<std::string> m_modelError;
    State m_state = State::None;
    bool m_hasLoadedModel = false;
    bool m_hasShownModel = false;
    // Set by a finished load or a change, so that a shown model is shown again.
    bool m_modelChanged = false;
};

} // namespace fw
