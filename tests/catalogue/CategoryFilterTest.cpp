// The catalogue's filter: what a picker text sets or clears, how the three terms combine, and the title the
// page's button shows.

#include "catalogue/CategoryFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case starts from a fresh filter and applies its texts in turn. The genre forms the q term,
// with "*:*" when no genre is set, and is followed by fq terms for region and then year. A later
// choice of the same kind replaces the earlier one, and key 0 clears only its own kind.
TEST(CategoryFilter, ChoicesCombineUntilEachKindIsChangedOrCleared)
{
    struct Case {
        const char* name;
        // Texts have "##"-separated fields; the last field is the kind, where 0 or a non-number
        // means genre, 1 means region and anything above 1 means year.
        std::vector<std::string> pickerTexts; // applied in turn to a new filter
        std::string combination;
    };
    const Case cases[] = {
        { "nothing chosen", {}, "&q=*:*" },
        { "a genre", { "3##动作##动作##类型##0" }, "&q=category:动作" },
        { "a region keeps the catch-all genre", { "7##香港##香港##地区##1" }, "&q=*:*&fq=origintype:香港" },
        { "a year after a region keeps the region", { "7##香港##香港##地区##1", "2##2012##2012##年份##2" },
            "&q=*:*&fq=origintype:香港&fq=year:2012" },
        { "the order is genre, region, year whatever the order of choosing",
            { "2##2012##2012##年份##2", "7##香港##香港##地区##1", "3##动作##动作##类型##0" },
            "&q=category:动作&fq=origintype:香港&fq=year:2012" },
        { "a new choice of a kind replaces its term", { "3##动作##动作##类型##0", "4##爱情##爱情##类型##0" },
            "&q=category:爱情" },
        { "key 0 clears only its own kind",
            { "3##动作##动作##类型##0", "7##香港##香港##地区##1", "0##0##地区全部##地区##1" }, "&q=category:动作" },
        { "clearing the genre goes back to the catch-all",
            { "3##动作##动作##类型##0", "2##2012##2012##年份##2", "0##0##类型全部##类型##0" }, "&q=*:*&fq=year:2012" },
        { "everything cleared", { "2##2012##2012##年份##2", "0##0##年份全部##年份##2" }, "&q=*:*" },
        { "any kind past 1 is a year", { "2##2011##2011##年份##7" }, "&q=*:*&fq=year:2011" },
        { "a kind that is no number is a genre", { "3##动作##动作##类型##x" }, "&q=category:动作" },
        { "extra fields are ignored", { "7##香港##香港##地区##1##more" }, "&q=*:*&fq=origintype:香港" },
        { "a text of too few fields changes nothing", { "3##动作##动作##类型##0", "7##香港##香港##地区" },
            "&q=category:动作" },
        { "an empty text changes nothing", { "" }, "&q=*:*" },
    };
    for (const Case& c : cases) {
        CategoryFilter filter;
        for (const std::string& text : c.pickerTexts) {
            // Texts that do not parse, such as an empty text or one with fewer than five fields,
            // yield no choice and leave the filter as it was.
            if (const auto choice = CategoryFilter::choiceFromPickerText(text))
                filter.applyChoice(*choice);
        }
        EXPECT_EQ(filter.combination(), c.combination) << c.name;
    }
    // A default filter equals kAllCategories, the same result as the "nothing chosen" case.
    EXPECT_EQ(CategoryFilter().combination(), CategoryFilter::kAllCategories);
}

// The title is the choice's third field. It falls back to the page name passed as the second
// argument whenever that field contains "全部", even with a non-zero key as in the fourth case. An
// empty third field gives an empty title rather than the page name.
TEST(CategoryFilter, TheTitleIsTheChoiceOrThePageName)
{
    struct Case {
        std::string pickerText;
        std::string title;
    };
    const Case cases[] = {
        { "3##动作##动作##类型##0", "动作" },
        { "0##0##类型全部##类型##0", "电影" },
        { "0##0##全部##地区##1", "电影" },
        { "5##x##全部地区片##地区##1", "电影" },
        { "9##2010##2010##年份##2", "2010" },
        { "9##k####年份##2", "" },
    };
    for (const Case& c : cases) {
        const auto choice = CategoryFilter::choiceFromPickerText(c.pickerText);
        // ASSERT stops the test here because titleForChoice needs a parsed choice.
        ASSERT_TRUE(choice) << c.pickerText;
        EXPECT_EQ(CategoryFilter::titleForChoice(*choice, "电影"), c.title) << c.pickerText;
    }
}

} // namespace
