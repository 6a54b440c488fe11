/*
 * Adds the switch's captions and marker as subviews of an image-view track and describes them for
 * reading. describe turns each caption into an element with its frame, its text and a tap at its
 * centre, and the marker's centre decides which caption is marked.
 */
#include "downloads/ui/PaneSwitchView.h"

#include "uikit/Label.h"
#include "uikit/ViewDescription.h"

ns::Ref<ui::View> PaneSwitchView::initWithFrame(const ui::Rect& frame)
{
    if (!ui::ImageView::initWithFrame(frame))
        return nullptr;
    // The touches on the track go on to the screen, which judges them.
    userInteractionEnabled = true;
    return self<PaneSwitchView>();
}

void PaneSwitchView::setCaptions(const std::vector<ns::Ref<ui::Label>>& captions)
{
    // The new list replaces the stored one, but labels from an earlier call are not taken off the
    // track.
    m_captions = captions;
    for (const auto& caption : m_captions)
        addSubview(caption);
}

void PaneSwitchView::setMarker(const ns::Ref<ui::View>& marker)
{
    m_marker = marker;
    addSubview(marker);
}

ui::ViewDescription PaneSwitchView::describe() const
{
    ui::ViewDescription description = ui::ImageView::describe();
    for (const auto& caption : m_captions) {
        ui::ViewElement element;
        element.frame = caption->frame();
        element.text = caption->text();
        // A caption is marked when the marker's centre point falls inside its frame; with no
        // marker, no caption is marked.
        if (m_marker && caption->frame().contains(ui::Point { m_marker->frame().midX(), m_marker->frame().midY() }))
            element.mark = " *";
        element.tap = ui::fingerTap(*this, ui::Point { caption->frame().midX(), caption->frame().midY() });
        description.elements.push_back(std::move(element));
    }
    // The captions read as the elements above; the labels still paint themselves.
    description.children = ui::ChildrenReading::Skip;
    return description;
}
