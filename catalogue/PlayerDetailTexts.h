#pragma once
// The texts the detail screen shows for a video record. A field the record lacks shows as empty text.
// Pure functions; any thread.

#include <cstddef>
#include <optional>
#include <string>

namespace ui {
class Font;
}

struct PlayerDetailTexts {
    // The text shown when a video has no description.
    static constexpr const char* kNoDescription = "暂无内容";
    // Line breaks and blanks put before the description, so that it starts below the header views.
    static constexpr const char* kDescriptionLead = "\n\n\n\n\n\n\n\n\n\n      ";

    // "主演:" followed by the first three (at most) names of the "/"-separated actors, with no separator:
    // "A/B/C/D" gives "主演:ABC".
    static std::string actorLine(const std::optional<std::string>& actors);
    // The vote read as a single-precision number times 5, as "%2.1f分": "1.7" gives "8.5分", none "0.0分".
    static std::string gradeText(const std::optional<std::string>& vote);
    // "<label><value>", the value empty when absent ("导演:", "年代:", "分类:").
    static std::string labelled(const char* label, const std::optional<std::string>& value);
    // "<clickTotal>人赞".
    static std::string clickText(const std::optional<std::string>& clickTotal);

    // The line breaks that let a short description fill the page above the banner: the description's
    // width on one line, in whole widths of the text view, is r; the answer is max(0, L - r), where L is 12
    // on a 640 x 1136 pixel screen and 7 on any other.
    static std::size_t descriptionPadding(const std::string& description, const ui::Font& font, double viewWidth,
        bool tallScreen);
    // The text view's whole text: the lead, then the description ("暂无内容" when it is absent or empty)
    // with its padding.
    static std::string descriptionText(const std::optional<std::string>& description, const ui::Font& font,
        double viewWidth, bool tallScreen);
};
