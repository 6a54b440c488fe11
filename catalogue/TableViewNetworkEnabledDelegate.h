#pragma once
// The table delegate of the catalogue and episode lists: rows as tall as their cell classes say (the
// framework's variable-height delegate), plus two behaviours fixed at creation.
//
// Pull-to-refresh: a TableHeaderDragRefreshView as tall and wide as the table sits above its content. While
// the user drags and the model is not loading it says "pull" between 0 and -65 points and "release" beyond
// -65 (exactly -65 changes nothing); releasing at -65 or further while the model is not loading posts
// "DragRefreshTableReload" (no object) once and loads the model's first page from the network. While the
// model loads, the header says "loading" and keeps 60 points in view (top content inset); when the load
// ends the header returns, showing the model's load time (or now) after a finished load.
//
// Infinite scroll: a TableFooterInfiniteScrollView 60 points high is the table's footer. At each scroll
// while the model is not loading and still has pages to give (fw::Model::finished() is false), the scroll
// ratio (offset over the scroll range, between 0 and 1; 1 when the content is exactly as tall as the view)
// decides: the controller's shouldLoadAtScrollRatio when it is a TableNetworkEnabledTableViewController,
// else ratio > 0.5. Loading more loads the next page (default cache policy) and sets the footer loading;
// otherwise the footer is set idle, as it is when a load finishes: at the end of the list (the model
// finished) idle says there is no more.
//
// The delegate holds the controller's model and is one of its delegates while it lives; destroying it
// clears the table's footer, leaves the model and removes the header. Main thread only.

#include "foundation/NoticeName.h"
#include "framework/ModelDelegate.h"
#include "framework/TableViewVarHeightDelegate.h"

namespace fw {
class Model;
class TableHeaderDragRefreshView;
}
namespace ui {
class TableView;
}

class TableFooterInfiniteScrollView;

class TableViewNetworkEnabledDelegate : public fw::TableViewVarHeightDelegate, public fw::ModelDelegate {
public:
    static constexpr double kRefreshDeltaY = -65;
    static constexpr double kHeaderVisibleHeight = 60;
    static constexpr double kFooterHeight = 60;
    // The ratio past which more rows load when the controller has no rule of its own.
    static constexpr double kDefaultLoadRatio = 0.5;
    // The notification posted just before a pull-to-refresh reload.
    static constexpr ns::NoticeName<ns::NoObject> kDragRefreshTableReloadNotification { "DragRefreshTableReload" };

    ~TableViewNetworkEnabledDelegate() override;

    // The one initialiser: the controller's table and model with pull-to-refresh and infinite scroll on or
    // off. Null without a controller.
    ns::Ref<TableViewNetworkEnabledDelegate> initWithController(const ns::Ref<fw::TableViewController>& controller,
        bool dragRefresh, bool infiniteScroll);
    // The same with both behaviours on.
    ns::Ref<fw::TableViewDelegate> initWithController(const ns::Ref<fw::TableViewController>& controller) override;

    bool dragRefreshEnabled() const { return m_dragRefreshEnabled; }
    bool infiniteScrollEnabled() const { return m_infiniteScrollEnabled; }
    const ns::Ref<fw::Model>& model() const { return m_model; }
    // Made at creation when pull-to-refresh is on (null otherwise).
    const ns::Ref<fw::TableHeaderDragRefreshView>& headerView() const { return m_headerView; }
    // Made at creation when infinite scroll is on, and the table's footer (null otherwise).
    const ns::Ref<TableFooterInfiniteScrollView>& footerView() const { return m_footerView; }

    // The place in the scroll range: offset / (content height - view height), between 0 and 1; a content
    // exactly as tall as the view counts as 1.
    static double scrollRatio(double offsetY, double contentHeight, double viewHeight);

    void scrollViewDidScroll(const ns::Ref<ui::ScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const ns::Ref<ui::ScrollView>& scrollView, bool decelerate) override;

    void modelDidStartLoad(const ns::Ref<fw::Model>& model) override;
    void modelDidFinishLoad(const ns::Ref<fw::Model>& model) override;
    void didFailLoadWithError(const ns::Ref<fw::Model>& model, const std::string& error) override;
    void modelDidCancelLoad(const ns::Ref<fw::Model>& model) override;

private:
    void trackPull(ui::ScrollView& scrollView);
    void loadMoreIfWanted(ui::ScrollView& scrollView);
    bool shouldLoadAt(double ratio) const;
    void setFooterLoading(bool loading);
    void returnHeader();

    bool m_dragRefreshEnabled = false;
    bool m_infiniteScrollEnabled = false;
    ns::Ref<fw::Model> m_model;
    ns::Ref<fw::TableHeaderDragRefreshView> m_headerView;
    ns::Ref<TableFooterInfiniteScrollView> m_footerView;
    ns::Weak<ui::TableView> m_tableView;
};
