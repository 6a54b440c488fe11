#pragma once
// The sound that plays now, as the console's reader hears it: the line "(status) ♪ pageslider" over the
// screen's text. A phone's status bar shows nothing of the sounds an app plays, so the view paints nothing in
// the picture of the screen. It holds nothing of its own; it describes the last sound of the record of
// played sounds while that sound plays, and for at least kShownSeconds after it started, so that a reader
// notices even a short sound. Main thread only.

#include "media/PlayedSounds.h"
#include "uikit/View.h"

#include <optional>

namespace media {

class PlayedSoundView : public ui::View {
public:
    static constexpr double kShownSeconds = 1.5;

    // Shows the note through the kit's overlays (a view while a sound is shown); calling it again changes
    // nothing.
    static void addOverlaySource();
    // The sound the note shows now: the last one played, while the clock is within its duration, or within
    // kShownSeconds, from its start.
    static std::optional<PlayedSound> soundShownNow();

    ui::ViewDescription describe() const override;
};

} // namespace media
