#pragma once
// The sharing client's open sheet as a view in front of the screen: what the console reads as the
// "share:" lines, whose platforms (by the names people know them by, sharePlatformTitle) and cancel button
// "取消" a tap chooses, and paints as a sheet at the bottom of the screen, every name whole. The view holds
// nothing of its own; it describes SharingClient::currentSheet(). Main thread only.

#include "uikit/View.h"

namespace sdk {

class ShareSheetView : public ui::View {
public:
    // The button that closes the sheet without a choice.
    static constexpr const char* kCancelTitle = "取消";

    // Shows the open sheet through the kit's overlays (a view while a sheet is open); calling it again
    // changes nothing.
    static void addOverlaySource();

    ui::ViewDescription describe() const override;
};

} // namespace sdk
