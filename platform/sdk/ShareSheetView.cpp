#include "sdk/ShareSheetView.h"

#include "sdk/SharingClient.h"
#include "uikit/Image.h"
#include "uikit/Overlays.h"
#include "uikit/Screen.h"
#include "uikit/ViewDescription.h"

#include <utility>

namespace sdk {

void ShareSheetView::addOverlaySource()
{
    ui::Overlays::setSource(ui::Overlays::Layer::Sheet, "sdk.ShareSheet", []() -> std::vector<ns::Ref<ui::View>> {
        if (!SharingClient::currentSheet())
            return {};
        return { ns::alloc<ShareSheetView>()->init() };
    });
}

ui::ViewDescription ShareSheetView::describe() const
{
    constexpr double kShareMargin = 8;
    constexpr double kShareTextHeight = 60;
    constexpr double kShareButtonHeight = 44;
    constexpr int kShareColumns = 4;
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::ShareSheet;
    description.overlay = true;
    description.readOwnElementsOnly();
    const SharingClient::Sheet* sheet = SharingClient::currentSheet();
    if (!sheet)
        return description;
    description.heading = "share: " + ui::oneLineText(sheet->text) + (sheet->image ? " (with picture)" : "");

    // The choices read on one line; they paint in rows of buttons with "close" under them.
    std::vector<std::pair<std::string, std::function<void()>>> choices;
    for (auto platform : sheet->platforms)
        choices.emplace_back(std::string(sharePlatformName(platform)), [platform] { SharingClient::choosePlatform(platform); });
    choices.emplace_back("close", [] { SharingClient::closeShareSheet(); });
    for (std::size_t i = 0; i < choices.size(); ++i) {
        description.elements.push_back(ui::ViewElement { .frame = ui::Rect(0.01 * static_cast<double>(i), 1000, 0, 0),
            .text = choices[i].first,
            .tap = choices[i].second });
    }

    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double width = screen.width() - 2 * kShareMargin;
    const auto platformRows = (sheet->platforms.size() + kShareColumns - 1) / kShareColumns;
    const double height = kShareTextHeight + kShareButtonHeight * static_cast<double>(platformRows + 1) + 2 * kShareMargin;
    const ui::Rect box(kShareMargin, screen.maxY() - height - kShareMargin, width, height);
    description.drawings.push_back(ui::ShapeDrawing { screen, ui::Color(0, 0, 0, 0.4) });
    description.drawings.push_back(ui::ShapeDrawing { box, ui::Color(0.97, 0.97, 0.97), 10 });
    double textLeft = box.minX() + kShareMargin;
    if (sheet->image) {
        const double side = kShareTextHeight - kShareMargin;
        description.drawings.push_back(ui::PictureDrawing { ui::Rect(textLeft, box.minY() + kShareMargin, side, side), sheet->image });
        textLeft += side + kShareMargin;
    }
    description.drawings.push_back(ui::TextDrawing { .frame = ui::Rect(textLeft, box.minY() + kShareMargin, box.maxX() - kShareMargin - textLeft, kShareTextHeight - kShareMargin),
        .text = sheet->text,
        .fontSize = 13,
        .maxLines = 3 });
    const double buttonWidth = width / kShareColumns;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool close = i + 1 == choices.size();
        const double row = close ? static_cast<double>(platformRows) : static_cast<double>(i / kShareColumns);
        const double column = close ? 0 : static_cast<double>(i % kShareColumns);
        const ui::Rect button(box.minX() + buttonWidth * column, box.minY() + kShareTextHeight + kShareMargin + kShareButtonHeight * row,
            close ? width : buttonWidth, kShareButtonHeight);
        description.drawings.push_back(ui::ShapeDrawing { button.insetBy(3, 3), ui::Color::whiteColor(), 6 });
        description.drawings.push_back(ui::TextDrawing { .frame = button.insetBy(3, 3),
            .text = choices[i].first,
            .fontSize = 14,
            .color = close ? ui::Color::redColor() : ui::Color(0, 0.48, 1),
            .alignment = ui::TextAlignment::Center });
    }
    return description;
}

} // namespace sdk
