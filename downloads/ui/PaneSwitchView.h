#pragma once
// The picture of the my-videos screen's three-way switch: a track holding its captions side by side, each a
// label of the same width. The switch itself is the screen's (it judges where a touch on its view ends); a
// person reads each caption as something to tap, and that tap is a finger's
// touch on the track at the caption's middle, which goes on to the screen. Main thread only.

#include "uikit/ImageView.h"

#include <string>
#include <vector>

namespace ui {
class Label;
}

class PaneSwitchView : public ui::ImageView {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // Adds the captions (labels laid out by the caller) to the track.
    void setCaptions(const std::vector<ns::Ref<ui::Label>>& captions);
    const std::vector<ns::Ref<ui::Label>>& captions() const { return m_captions; }
    // Adds the marker over the chosen caption (moved by the caller).
    void setMarker(const ns::Ref<ui::View>& marker);


    // Reads as the captions, each tappable, the one under the marker marked " *".
    ui::ViewDescription describe() const override;

private:
    std::vector<ns::Ref<ui::Label>> m_captions;
    ns::Ref<ui::View> m_marker;
};
