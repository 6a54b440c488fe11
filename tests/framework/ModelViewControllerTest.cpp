// The model screen: when its model loads, and which of loading, model, empty and error it shows as the
// model's load goes.

#include "FrameworkFixture.h"
#include "framework/Model.h"
#include "framework/ModelViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework_tests {
namespace {

// A model the test drives: it records loads and says what the test sets.
class ScriptedModel : public fw::Model {
public:
    bool isLoaded() const override { return loaded; }
    bool isLoading() const override { return loading; }
    bool isOutdated() const override { return outdated; }
    // Sets loading before didStartLoad, so the screen already sees isLoading true when it hears
    // the start; the more flag is ignored.
    void load(fw::URLRequestCachePolicy policy, bool more) override
    {
        loads.push_back(policy);
        loading = true;
        didStartLoad();
    }
    // The flags are set before didFinishLoad because the screen reads them while handling it;
    // clearing outdated makes a finished model count as fresh.
    void finish()
    {
        loading = false;
        loaded = true;
        outdated = false;
        didFinishLoad();
    }
    // loaded is left as it was, so a failed first load stays not loaded.
    void fail(const std::string& error)
    {
        loading = false;
        didFailLoad(error);
    }

    bool loaded = false;
    bool loading = false;
    bool outdated = false;
    std::vector<fw::URLRequestCachePolicy> loads;
};

// Records each show call and load callback as text, in call order, for take() to hand back.
class StateScreen : public fw::ModelViewController {
public:
    void showLoading(bool show) override { events.push_back(std::string("loading ") + (show ? "on" : "off")); }
    void showModel(bool show) override { events.push_back(std::string("model ") + (show ? "on" : "off")); }
    void showEmpty(bool show) override { events.push_back(std::string("empty ") + (show ? "on" : "off")); }
    void showError(bool show) override { events.push_back(std::string("error ") + (show ? "on" : "off")); }
    void didLoadModel(bool firstTime) override { events.push_back(firstTime ? "loaded first" : "loaded again"); }
    // hasContent lets a test make a loaded model count as empty; the base check still applies.
    bool canShowModel() override { return hasContent && fw::ModelViewController::canShowModel(); }

    // Runs view, will appear and did appear in order; the first appearance is what starts the
    // model's load.
    void appear()
    {
        view();
        viewWillAppear(false);
        viewDidAppear(false);
    }
    // The cast is checked, so a model of another type yields null.
    ns::Ref<ScriptedModel> scripted() { return std::dynamic_pointer_cast<ScriptedModel>(model()); }
    // What happened since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    bool hasContent = true;
    int modelsMade = 0;

protected:
    // Counts calls so a test can tell when a new model was made.
    ns::Ref<fw::Model> createModel() override
    {
        ++modelsMade;
        return ns::alloc<ScriptedModel>();
    }
};

using Events = std::vector<std::string>;

class ModelViewControllerTest : public FrameworkFixture {
protected:
    // Each test starts with a screen that has already been through init.
    ns::Ref<StateScreen> screen = [] {
        auto made = ns::alloc<StateScreen>();
        made->init();
        return made;
    }();
};

TEST_F(ModelViewControllerTest, AFirstAppearanceLoadsAndShowsLoadingThenTheModel)
{
    EXPECT_FALSE(screen->isModelCreated());
    screen->appear();
    auto model = screen->scripted();
    // The first load uses the default cache policy.
    EXPECT_EQ(model->loads, std::vector<fw::URLRequestCachePolicy> { fw::kURLRequestCachePolicyDefault });
    EXPECT_EQ(screen->take(), (Events { "loading on" }));
    EXPECT_TRUE(screen->isShowingLoading());

    model->finish();
    EXPECT_EQ(screen->take(), (Events { "loaded first", "loading off", "model on" }));
    EXPECT_TRUE(screen->isShowingModel());

    // Showing again with a fresh model loads nothing; a later load that finishes shows the model again.
    screen->appear();
    EXPECT_EQ(model->loads.size(), 1u);
    EXPECT_TRUE(screen->take().empty());
    // The test drives this load itself; finishing it gives loaded again and shows the model with
    // no loading events.
    model->load(fw::kURLRequestCachePolicyNetwork, true);
    model->finish();
    EXPECT_EQ(screen->take(), (Events { "loaded again", "model on" }));
}

TEST_F(ModelViewControllerTest, AFailedLoadShowsTheErrorUntilAReloadSucceeds)
{
    screen->appear();
    auto model = screen->scripted();
    screen->take();
    model->fail("offline");
    EXPECT_EQ(screen->take(), (Events { "loading off", "error on" }));
    // The error text stays readable until a reload clears it.
    EXPECT_EQ(screen->modelError(), std::optional<std::string>("offline"));

    // Not retried on its own.
    screen->appear();
    EXPECT_EQ(model->loads.size(), 1u);

    // reload asks the network and clears the error first; the model was never loaded, so the next
    // finish still counts as the first.
    screen->reload();
    EXPECT_EQ(model->loads.back(), fw::kURLRequestCachePolicyNetwork);
    EXPECT_FALSE(screen->modelError());
    EXPECT_EQ(screen->take(), (Events { "error off", "loading on" }));
    model->finish();
    EXPECT_EQ(screen->take(), (Events { "loaded first", "loading off", "model on" }));
}

TEST_F(ModelViewControllerTest, ALoadedModelWithNothingToShowShowsEmpty)
{
    // With hasContent false, the loaded model shows the empty state instead of the model.
    screen->hasContent = false;
    screen->appear();
    screen->scripted()->finish();
    EXPECT_EQ(screen->take(), (Events { "loading on", "loaded first", "loading off", "empty on" }));
    EXPECT_TRUE(screen->isShowingEmpty());
}

TEST_F(ModelViewControllerTest, AnOutdatedModelReloadsFromTheNetwork)
{
    // Asking for the model creates it without loading it.
    auto model = screen->scripted();
    model->loaded = true;
    // Loaded and not outdated: reloadIfNeeded does nothing.
    screen->reloadIfNeeded();
    EXPECT_TRUE(model->loads.empty());

    model->outdated = true;
    // Outdated: appearing reloads with the network policy.
    screen->appear();
    EXPECT_EQ(model->loads, std::vector<fw::URLRequestCachePolicy> { fw::kURLRequestCachePolicyNetwork });
    // Shown over the old content while it loads.
    EXPECT_TRUE(screen->isShowingModel());
    model->finish();
    model->outdated = true;
    // Outdated again after a finish: reloadIfNeeded loads a second time without any appearance.
    screen->reloadIfNeeded();
    EXPECT_EQ(model->loads.size(), 2u);
}

TEST_F(ModelViewControllerTest, AReplacedOrInvalidatedModelIsNoLongerListenedTo)
{
    screen->appear();
    auto first = screen->scripted();
    auto second = ns::alloc<ScriptedModel>();
    second->loaded = true;
    // A model set while already loaded is shown at once.
    screen->setModel(second);
    EXPECT_TRUE(screen->isShowingModel());
    screen->take();
    // The old model's failure after the swap reaches no one.
    first->fail("late");
    EXPECT_TRUE(screen->take().empty());
    EXPECT_FALSE(screen->modelError());

    // Invalidating drops the model; a failure from it afterwards is ignored too.
    screen->invalidateModel();
    EXPECT_FALSE(screen->isModelCreated());
    second->fail("late");
    EXPECT_FALSE(screen->modelError());
    // The next use makes a new model; the screen is shown, so it loads at once.
    screen->appear();
    // setModel does not go through createModel, so only the first model and this new one are
    // counted.
    EXPECT_EQ(screen->modelsMade, 2);
    EXPECT_EQ(screen->scripted()->loads.size(), 1u);
}

} // namespace
} // namespace framework_tests
