#pragma once
// The screen of a composer under its bar, as the phone shows the mail or the message being written: on
// white, the address fields one under another (the caption, "收件人:", and what the field holds, above a thin
// rule), then the text wrapped to the screen's width with the attached pictures under it; a text message
// keeps its text in the entry box at the foot of the screen instead. Whatever does not fit the screen is
// left out, as below the fold of the phone's page. It reads as the fields ("收件人: a@example.com"), the
// lines of the text and the names of the attachments.
//
// The view keeps nothing of what it shows: it asks for the form whenever it is described, so it always shows
// what its composer holds. Main thread only.

#include "uikit/View.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Image;

// What a composer's screen shows.
struct ComposeForm {
    struct Field {
        std::string caption;
        std::string value;
    };
    struct Attachment {
        std::string fileName;
        // Null for an attachment that is no picture (it shows as its name).
        ns::Ref<Image> picture;
    };
    enum class TextPlace { Page, EntryBox };

    std::vector<Field> fields;
    // Plain text: a line feed between paragraphs.
    std::string text;
    TextPlace textPlace = TextPlace::Page;
    std::vector<Attachment> attachments;
};

class ComposeFormView : public View {
public:
    static constexpr double kFieldHeight = 44;
    static constexpr double kMargin = 10;
    static constexpr double kFontSize = 15;

    // A white view that fills its superview, showing what `form` answers.
    ns::Ref<ComposeFormView> initWithForm(const Rect& frame, std::function<ComposeForm()> form);

    ViewDescription describe() const override;

private:
    std::function<ComposeForm()> m_form;
};

} // namespace ui
