#pragma once
// The footer under a list that loads more rows as it scrolls: a light grey strip with a status line and a
// grey spinner while more rows load, and a small grey dot in its middle while idle. setLoading(true)
// starts the spinner and shows the strings-table caption of "Show more applications"; false stops it and
// shows the caption of "Search for more free applications"; setEnded() is that idle state at the end of a
// list with nothing more to load, with the caption of "No more applications". Layout (W, H the view's
// size, positions rounded to whole points): the status line W wide and H/4 high centred on H/4, the
// spinner centred on 3H/4. Main thread only.

#include "uikit/View.h"

#include <string>

namespace ui {
class ActivityIndicatorView;
class Label;
}

class TableFooterInfiniteScrollView : public ui::View {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;

    const ns::Ref<ui::Label>& infolabel() const { return m_infolabel; }
    const ns::Ref<ui::ActivityIndicatorView>& indicator() const { return m_indicator; }

    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    // Idle, and the list has nothing more to load.
    void setEnded();
    // Shows the text in the status line.
    void setLoadinfo(const std::string& info);

    void layoutSubviews() override;
    // The grey fill, and the dot while idle.
    void drawRect(const ui::Rect& rect) override;
    // Reads as the status line (and the spinner while loading); paints the fill and the dot.
    ui::ViewDescription describe() const override;

    // The idle dot's bounding square for a view of the size.
    static ui::Rect dotRect(ui::Size size);

private:
    ns::Ref<ui::Label> m_infolabel;
    ns::Ref<ui::ActivityIndicatorView> m_indicator;
    bool m_loading = false;
};
