/*
 * One base routes a list's row counts, sheet answers and confirmation answers. Each row count
 * first refreshes the screen's bar button. Answers from any sheet or alert other than the one
 * remembered last are dropped.
 */
#include "downloads/screens/SheetListTable.h"

#include "downloads/screens/AlertTableView.h"
#include "foundation/Format.h"
#include "foundation/ThreadCheck.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <optional>
#include <utility>

std::int64_t SheetListTable::numberOfRowsInSection(const ns::Ref<ui::TableView>&, std::int64_t section)
{
    if (auto parent = parentController())
        parent->switchBarButton();
    return rowCount(section);
}

void SheetListTable::clickedButtonAtIndex(const ns::Ref<ui::ActionSheet>& actionSheet, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    // A null or stale sheet is ignored.
    if (!actionSheet || actionSheet != m_sheet.lock())
        return;
    // The sheet is forgotten before the cancel check, so a cancel also clears it. Clearing it
    // before sheetAnswered means a sheet opened from there becomes the one that counts.
    m_sheet.reset();
    if (buttonIndex == actionSheet->cancelButtonIndex)
        return;
    sheetAnswered(buttonIndex);
}

void SheetListTable::clickedButtonAtIndex(const ns::Ref<ui::AlertView>& alertView, std::int64_t buttonIndex)
{
    ns::checkMainThread();
    if (!alertView || alertView != m_confirmation.lock())
        return;
    // The alert is cleared before forwarding, so a confirmation presented from
    // confirmationAnswered is the one that counts next.
    m_confirmation.reset();
    confirmationAnswered(*alertView, buttonIndex);
}

void SheetListTable::showItemSheet(const std::string& name, std::vector<std::string> buttons,
    std::int64_t destructiveButtonIndex)
{
    auto sheet = ns::alloc<ui::ActionSheet>()->initWithTitle(ns::format("选中 %@", name), self<SheetListTable>(),
        std::string("取消"), std::nullopt, std::move(buttons));
    sheet->destructiveButtonIndex = destructiveButtonIndex;
    sheet->actionSheetStyle = ui::ActionSheetStyle::Default;
    m_sheet = sheet;

    // With no screen, or no window up the chain, the sheet shows on the list itself.
    ns::Ref<ui::View> host;
    if (auto parent = parentController())
        host = parent->parentViewController().view()->window();
    sheet->showInView(host ? host : self<ui::View>());
}

void SheetListTable::presentConfirmation(const ns::Ref<ui::AlertView>& alertView)
{
    m_confirmation = alertView;
    alertView->show();
}

void SheetListTable::openDevicePicker()
{
    ns::alloc<AlertTableView>()->initWithCaller(self<SheetListTable>())->show();
}
