#pragma once
// The related-apps strip of the phone: the caption "你可能感兴趣的" over a narrower row of smaller icons. A
// tap reports the app (its Rank set to its place in the row, from 1) to beginLoadAppDetail on the next turn
// of the main run loop. A strip without apps is 0 wide. Main thread.

#include "appdeals/AlsoBoughtView.h"

class AlsoBoughtView_iphone : public AlsoBoughtView {
public:
    void updateLayout() override;

    // The informal delegate; unset, a tap reports nothing. Owners capture themselves weakly.
    AppReport beginLoadAppDetail;

protected:
    void buildSubviews(const ui::Rect& frame) override;
    ui::Rect iconFrame(std::size_t index) const override;
    ui::Rect labelFrame(std::size_t index) const override;
    ui::Size contentSizeForCount(std::size_t count) const override;
    std::int32_t rankForIndex(std::size_t index) const override;
    const AppReport& appReport() const override;
};
