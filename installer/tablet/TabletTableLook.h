#pragma once
// What the two tables of the tablet manager view share: their frame look (separator colour, rounded
// clipped corners, a green border), their row and header heights, and the header line: the strip picture
// "tableHeader_ipad.png" of the table's width holding a label in "Arial-BoldMT" 15 on a clear background,
// neither taking touches. The strip reads as nothing on the console; its label reads. Main thread.

#include "foundation/Object.h"
#include "uikit/Color.h"

#include <string>

namespace ui {
class TableView;
class View;
}

namespace tablet_table {

constexpr double kRowHeight = 90;
constexpr double kHeaderHeight = 27;
constexpr const char* kHeaderImage = "tableHeader_ipad.png";

void applyLook(ui::TableView& table);
ns::Ref<ui::View> makeHeader(const std::string& text, const ui::Color& textColor, double width);

} // namespace tablet_table
