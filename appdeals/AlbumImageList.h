#pragma once
// The topic banner: a looping carousel of topic pictures over a strip of page dots. Two topics are shown
// as four pages (0, 1, 0, 1) so that the ring has a page on each side, with two dots. Main thread.

#include "widgets/ImageCircleView.h"

#include <vector>

class AppListProtocol;
class Topic;

class AlbumImageList : public ImageCircleView {
public:
    static constexpr double kPageStripHeight = 25;
    static constexpr std::int32_t kDotSpacing = 10;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // Lays out the pictures over the dot strip, then shows one page per topic; none changes no page.
    void RefreshByArray(const std::vector<ns::Ref<Topic>>& topics);
    // Draws the dots again for the current page.
    void Refresh();

    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

    ui::Size pagesize;
    ui::Size dotsize;

private:
    ns::Weak<AppListProtocol> m_touchdelegate;
};
