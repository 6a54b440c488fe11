#pragma once
// One row of the download queue: the item's icon and name, a progress bar with the percentage moved along
// it, a line with the size and the speed and remaining time (or "等待中" / "暂停中"), the red "链接已经失效"
// of a dead link or the red "下载失败" of an item the engine gave up on after repeated failures (paused, so
// its button resumes it), and a button that pauses, resumes or drops the item.
//
// The row holds its item with an owning reference, so a row still on screen after the item left the
// queue never reaches a freed record. From reloadNewData to clearOldData (or the row's end) it observes the
// item's progress and dead-link notices, registered for that item as the notices' object; the progress
// notice updates the bar, the percentage and the line, never the bar's look nor the button's picture. While
// the item downloads, that update is paced (PacedRedraw): at the next whole second, once, with the item's
// state of that moment; an item that has ended its download (whole, given up, with a dead link, or no longer
// downloading) shows at once.
//
// The button: a paused item is resumed ("AppFile_Resume_Download"), any other item with an address is
// paused ("AppFile_Pause_Download"); the button's picture and the bar's look change at once, the engine
// does the rest. An item without an address is dropped through the engine's removeQueuedItem: out of its
// queue list, its file and stored row deleted, and the queue's notices posted ("Wait_Download_Count_Update"
// among them, with no object).
//
// While its list edits, the row's content (everything but the button) moves 22 points right, to make room
// for the list's delete control at the row's left, and the bar and the size line lose those 22 points at their
// right end, so that they still end before the button.
//
// The row reads on the console as its title, percentage, line and red mark, then its button as the
// picture it shows (download_pause.png, download_resume.png or download_delete.png). Main thread only.

#include "downloads/screens/PacedRedraw.h"
#include "uikit/TableViewCell.h"

#include <cstdint>
#include <optional>
#include <string>

class AppUpdateInfo;
class CornerRadiusImageView;
class CustomProgressView_iphone;

namespace ns {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
}

class DownloadingCellViewiPhone : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Loading_Cell_ReuseIdentifier";
    static constexpr const char* kPauseImage = "download_pause.png";
    static constexpr const char* kResumeImage = "download_resume.png";
    static constexpr const char* kDeleteImage = "download_delete.png";
    static constexpr const char* kInvalidURLText = "链接已经失效";
    static constexpr const char* kDownloadFailedText = "下载失败";
    // Where combineView stands in the row, and while the pane edits.
    static constexpr double kCombineX = 10;
    static constexpr double kCombineEditingX = 32;
    // The size line's width while the pane does not edit.
    static constexpr double kInfoWidth = 210;

    // Builds the row's views (no selection highlight).
    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Places the content for the editing state (see the top of this file).
    void setEditing(bool editing, bool animated) override;

    // Fills the row from the item and starts observing its notices; nothing for no item.
    void reloadNewData(const ns::Ref<AppUpdateInfo>& item);
    // "App_Download_Update": the live update (paced while the item downloads), for a notice object that is an
    // item with the row's appId.
    void freshProgreesBar(const ns::Notification& notification);
    // "App_Download_Invalid_URL": the live update, when the notice's object is the row's item, or an item
    // with the same non-empty bundle identifier.
    void invalidUrlProcess(const ns::Notification& notification);
    // The row's button (see the top of this file).
    void pauseDownloading(const ns::Ref<ns::Object>& sender);
    // Empties the row for reuse: no icon, no item, empty title and line, an empty bar at "0.00%", and no
    // notices observed nor paced update to come.
    void clearOldData();

    // The remaining-time text: "%02ld:%02ld:%02ld" below 360000 seconds, "99:59:59" from there on.
    static std::string getTimeFormat(std::uint64_t seconds);

    const ns::Ref<AppUpdateInfo>& app() const { return m_app; }
    const ns::Ref<CornerRadiusImageView>& logo() const { return m_logo; }
    const ns::Ref<ui::Label>& titleLabel() const { return m_titleLabel; }
    const ns::Ref<CustomProgressView_iphone>& progressBar() const { return m_progressBar; }
    const ns::Ref<ui::Label>& progressLabel() const { return m_progressLabel; }
    const ns::Ref<ui::Button>& pauseBtn() const { return m_pauseBtn; }
    const ns::Ref<ui::Label>& infoLabel() const { return m_infoLabel; }
    const ns::Ref<ui::Label>& alertLabel() const { return m_alertLabel; }
    // Holds everything but the button; the pane moves it right while it edits.
    const ns::Ref<ui::View>& combineView() const { return m_combineView; }

private:
    // How far the content moves right while the pane edits; the bar and the size line are that much shorter.
    double editingShift() const;
    // The size line's frame while it shows no mark.
    ui::Rect infoFrame() const;
    // The bar and the percentage for a fraction, or for an item whose total is not known yet.
    void showProgress(std::optional<float> fraction);
    // The size line, or the size and the dead-link or failure mark.
    void showLine(const AppUpdateInfo& item, std::uint64_t remainingSeconds);
    // The live update of the bar, the percentage and the line from the item, now.
    void showLiveProgress(AppUpdateInfo& item);
    void setButtonImage(const char* name);
    void observeItem();

    ns::Ref<AppUpdateInfo> m_app;
    ns::Ref<ui::ImageView> m_defaultPicture;
    ns::Ref<CornerRadiusImageView> m_logo;
    ns::Ref<ui::Label> m_titleLabel;
    ns::Ref<CustomProgressView_iphone> m_progressBar;
    ns::Ref<ui::Label> m_progressLabel;
    ns::Ref<ui::Button> m_pauseBtn;
    ns::Ref<ui::Label> m_infoLabel;
    ns::Ref<ui::Label> m_alertLabel;
    ns::Ref<ui::View> m_combineView;
    // What the bar shows: a fraction, or none while the total is not known.
    std::optional<float> m_shownFraction;
    // The paced live update of the row's item.
    PacedRedraw m_progressRedraw;
};
