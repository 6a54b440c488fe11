#pragma once
// The pull-to-refresh header that sits above a table's content: a status line for its three states and a
// "last updated" line, and an arrow that turns over when releasing would refresh (a spinner while
// loading). The texts come from the strings table: "Pull down to update...", "Release to update...",
// "Updating...", and "Last updated: %@" with the date as "yyyy-MM-dd HH:mm". Main thread only.

#include "foundation/Value.h"
#include "uikit/View.h"

#include <optional>

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
}

namespace fw {

class TableHeaderDragRefreshView : public ui::View {
public:
    // The states, in the platform's numbering.
    enum class Status : std::int64_t { ReleaseToReload = 0, PullToReload = 1, Loading = 2 };

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    Status status() const { return m_status; }
    void setStatus(Status status);
    // The last update shown (none shows no date line text).
    const std::optional<ns::Date>& updateDate() const { return m_updateDate; }
    void setUpdateDate(std::optional<ns::Date> date);
    // Shows the clock's now as the last update.
    void setCurrentDate();

    const ns::Ref<ui::Label>& statusLabel() const { return m_statusLabel; }
    const ns::Ref<ui::Label>& lastUpdatedLabel() const { return m_lastUpdatedLabel; }
    const ns::Ref<ui::ImageView>& arrowImage() const { return m_arrowImage; }
    const ns::Ref<ui::ActivityIndicatorView>& activityView() const { return m_activityView; }

    void layoutSubviews() override;

private:
    Status m_status = Status::PullToReload;
    std::optional<ns::Date> m_updateDate;
    ns::Ref<ui::Label> m_statusLabel;
    ns::Ref<ui::Label> m_lastUpdatedLabel;
    ns::Ref<ui::ImageView> m_arrowImage;
    ns::Ref<ui::ActivityIndicatorView> m_activityView;
};

} // namespace fw
