#pragma once
// The section header of the my-videos screen's lists: the strip picture "download_tableheader.png"
// (0, 0, 320, height) holding a label (0, 2, 320, height) in white "Arial-BoldMT" 12 on a clear background.
// The strip reads as nothing on the console; its label reads. Main thread.

#include "foundation/Object.h"

#include <string>

namespace ui {
class View;
}

constexpr const char* kDownloadTableHeaderImage = "download_tableheader.png";

ns::Ref<ui::View> makeDownloadTableHeader(const std::string& text, double height);
