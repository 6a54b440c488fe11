#pragma once
// A table delegate with pull-to-refresh: a TableHeaderDragRefreshView sits above the table's content
// (frame (0, -h, w, h) for a table h high and w wide). While the user drags and the model is not loading,
// the header says "pull" between 0 and -kRefreshDeltaY points and "release" beyond; releasing beyond it
// (kRefreshDeltaY or more) loads the model from the network (first page). While the model loads the
// header says "loading" and the table keeps kHeaderVisibleHeight points of it in view (top content
// inset); when the load ends (finished, failed or cancelled) the header returns and, after a finished
// load, shows the model's load time (an URL request model's loadedTime, else now) as the last update.
// The delegate is one of the model's delegates while it lives; destroying it removes the header.
// Main thread only.

#include "framework/ModelDelegate.h"
#include "framework/TableViewVarHeightDelegate.h"

namespace fw {

class Model;
class TableHeaderDragRefreshView;

class TableViewDragRefreshDelegate : public TableViewVarHeightDelegate, public ModelDelegate {
public:
    static constexpr double kRefreshDeltaY = 65;
    static constexpr double kHeaderVisibleHeight = 60;

    ~TableViewDragRefreshDelegate() override;

    ns::Ref<TableViewDelegate> initWithController(const ns::Ref<TableViewController>& controller) override;

    const ns::Ref<TableHeaderDragRefreshView>& headerView() const { return m_headerView; }
    const ns::Ref<Model>& model() const { return m_model; }

    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;

    void modelDidStartLoad(const ns::Ref<Model>& model) override;
    void modelDidFinishLoad(const ns::Ref<Model>& model) override;
    void didFailLoadWithError(const ns::Ref<Model>& model, const std::string& error) override;
    void modelDidCancelLoad(const ns::Ref<Model>& model) override;

private:
    void returnHeader();

    ns::Ref<TableHeaderDragRefreshView> m_headerView;
    ns::Ref<Model> m_model;
    ns::Weak<ui::TableView> m_tableView;
};

} // namespace fw
