#pragma once
// The section header of the my-videos screen's lists and the installed-apps list: the strip picture
// "download_tableheader.png" (0, 0, 320, height) holding a label (0, 0, 320, height) in "Arial-BoldMT" 12 on
// a clear background, white unless another colour is given.
// The label fills the strip exactly, so its text is centred in the strip and never drawn past its bottom
// (a label 2 points lower would be cut there by the first row). The strip reads as nothing on the console;
// its label reads. Main thread.

#include "foundation/Object.h"
#include "uikit/Color.h"

#include <string>

namespace ui {
class View;
}

constexpr const char* kDownloadTableHeaderImage = "download_tableheader.png";

ns::Ref<ui::View> makeDownloadTableHeader(const std::string& text, double height,
    const ui::Color& textColor = ui::Color::whiteColor());
