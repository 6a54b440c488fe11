#pragma once
// A screen that shows a model. The model is made on first use (createModel; a plain fw::Model by
// default), and this controller becomes its delegate. When the view is shown, or when the model tells of
// a change, the screen's state is updated: the model loads when it should (not loaded yet, or outdated,
// and not loading), and the screen shows one of loading, model, empty or error (the show... members, which
// subclasses such as the table controller override).
//
// State choice (updateView): loading while the model loads its first page and nothing can be shown; the
// model when canShowModel() answers true; an error when the last load failed; else empty. Each show...
// call is made only when its state changes, with true when entering it and false when leaving it.
// Main thread only.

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
    // Asks for the screen's state to be worked out again on the next updateView().
    void invalidateView();
    // Updates the state now: loads when it should, then shows the matching state.
    void updateView();

    // Whether the model should load now: not loaded and not loading (the default), or outdated.
    virtual bool shouldLoad();
    virtual bool shouldReload();
    virtual bool shouldLoadMore() { return false; }
    // Whether the model holds something to show (the default: it is loaded).
    virtual bool canShowModel();

    // Loads from the network.
    void reload();
    // Reloads when the model is outdated.
    void reloadIfNeeded();
    // Loads when shouldLoad() or shouldReload() answers true, then updates the view.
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

    ns::Ref<Model> m_model;
    std::optional<std::string> m_modelError;
    State m_state = State::None;
    bool m_hasLoadedModel = false;
    bool m_hasShownModel = false;
    bool m_viewInvalid = true;
};

} // namespace fw
