#pragma once
// What the table controller tests share: a list data source that is its own model and that the test
// drives (loads are recorded; the test finishes or fails them), with the status texts of a catalogue
// list, and a list screen that records its selections and drags.

#include "FrameworkFixture.h"
#include "framework/ListDataSource.h"
#include "framework/TableViewController.h"

#include <string>
#include <utility>
#include <vector>

namespace framework_tests {

class ScriptedListSource : public fw::ListDataSource {
public:
    struct Load {
        fw::URLRequestCachePolicy policy;
        bool more;
    };

    bool isLoaded() const override { return loaded; }
    bool isLoading() const override { return loading; }
    void load(fw::URLRequestCachePolicy policy, bool more) override
    {
        loads.push_back({ policy, more });
        loading = true;
        didStartLoad();
    }
    // The load ends; the rows come from next.
    void finish(std::vector<ns::Ref<ns::Object>> rows)
    {
        next = std::move(rows);
        loading = false;
        loaded = true;
        didFinishLoad();
    }
    void fail(const std::string& error)
    {
        loading = false;
        didFailLoad(error);
    }

    void tableViewDidLoadModel(const ns::Ref<ui::TableView>&) override { items = next; }
    void search(const std::string& text) override { searches.push_back(text); }

    std::string titleForLoading(bool reloading) override { return reloading ? "Updating Data..." : "Loading Data..."; }
    std::string titleForEmpty() override { return "No Support Service."; }
    std::string subtitleForEmpty() override { return "Zelvano"; }
    std::string subtitleForError(const std::string&) override { return "Sorry, there was an error loading data."; }

    bool loaded = false;
    bool loading = false;
    std::vector<ns::Ref<ns::Object>> next;
    std::vector<Load> loads;
    std::vector<std::string> searches;
};

class ListScreen : public fw::TableViewController {
public:
    void didSelectObject(const ns::Ref<ns::Object>& object, const ui::IndexPath& indexPath) override
    {
        selected.emplace_back(object, indexPath);
    }
    bool shouldOpenURL(const std::string& url) override { return url != refusedURL; }
    void didBeginDragging() override { ++dragsBegun; }

    // What the app's screens do when they are shown.
    void appear()
    {
        view();
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }

    std::vector<std::pair<ns::Ref<ns::Object>, ui::IndexPath>> selected;
    std::string refusedURL;
    int dragsBegun = 0;
};

} // namespace framework_tests
