/*
 * Builds the status-bar note of the sound playing. The overlay source makes a full-width view only
 * while soundShownNow finds a sound, and that view's description asks soundShownNow again, so both
 * follow the clock rather than any state kept in the view.
 */
#include "media/PlayedSoundView.h"

#include "foundation/Clock.h"
#include "uikit/Overlays.h"
#include "uikit/Screen.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace media {

namespace {

constexpr double kSoundNoteHeight = 20;
constexpr const char* kSoundNoteMark = "♪ ";

} // namespace

void PlayedSoundView::addOverlaySource()
{
    ui::Overlays::setSource(ui::Overlays::Layer::StatusBar, "media.PlayedSound", []() -> std::vector<ns::Ref<ui::View>> {
        if (!soundShownNow())
            return {};
        const double width = ui::Screen::mainScreen().bounds().width();
        return { ns::alloc<PlayedSoundView>()->initWithFrame(ui::Rect(0, 0, width, kSoundNoteHeight)) };
    });
}

std::optional<PlayedSound> PlayedSoundView::soundShownNow()
{
    const auto sounds = PlayedSounds::shared().sounds();
    if (sounds.empty())
        return std::nullopt;
    const PlayedSound& last = sounds.back();
    // A short sound still shows for kShownSeconds: a 0.2 s sound started at clock 10.0 shows until
    // 11.5, a 3 s one until 13.0, with the end itself excluded.
    const double shownFor = std::max(last.duration, kShownSeconds);
    const double now = ns::Clock::now();
    if (now < last.startDate || now >= last.startDate + shownFor)
        return std::nullopt;
    return last;
}

ui::ViewDescription PlayedSoundView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::StatusMessage;
    description.overlay = true;
    description.readOwnElementsOnly();
    const auto sound = soundShownNow();
    if (!sound)
        return description;
    description.heading = ui::oneLineText(kSoundNoteMark + sound->name);
    return description;
}

} // namespace media
