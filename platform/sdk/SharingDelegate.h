#pragma once
// What the sharing client tells the screen that opened its platform sheet, on the main thread. All
// operations are optional.

#include "sdk/SharePlatform.h"

namespace sdk {

enum class ShareResponse : int { Success = 200, Cancelled = 5005, Failed = 510 };

class SharingDelegate {
public:
    virtual ~SharingDelegate() = default;

    virtual void didSelectPlatform(SharePlatform platform) { (void)platform; }
    // The share on the chosen platform ended.
    virtual void didFinishShare(SharePlatform platform, ShareResponse response)
    {
        (void)platform;
        (void)response;
    }
    // The sheet was closed without a choice.
    virtual void didCloseShareSheet() {}
};

} // namespace sdk
