#pragma once
// The filter a catalogue page applies to its list: up to three terms (a genre, a region, a year), each set
// or cleared by a choice of the category picker, joined into the suffix of further query parameters that
// the page's request model appends to its query.
//
// A choice reaches the page as the picker's text of five fields joined by "##" (its id, the entry's key,
// its display name, the kind's label, the kind: 0 genre, 1 region, anything else year). The key "0" clears
// that kind's term; any other key sets it ("q=category:<key>", "fq=origintype:<key>", "fq=year:<key>").
// The other kinds' terms stay, so the three combine until each is changed or cleared. The combination is
// "&" and the genre term (or "q=*:*" when there is none), then "&" and the region term and "&" and the year
// term when they are set; with no term it is kAllCategories. The keys are the bundle's own category lists
// and go in as they stand (the model escapes the whole address).
//
// A plain value; pure (no state outside itself). Any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CategoryFilter {
public:
    // The suffix of an unfiltered page.
    static constexpr std::string_view kAllCategories = "&q=*:*";

    // What a picker text says.
    struct PickerChoice {
        std::string value; // the entry's key
        std::string label; // its display name
        std::int64_t kind = 0;
    };
    // Reads the picker's text; nothing when it has fewer than five fields.
    static std::optional<PickerChoice> choiceFromPickerText(std::string_view text);
    // What the page's title button shows for the choice: its display name, or the page's name when the
    // display name contains "全部" (all).
    static std::string titleForChoice(const PickerChoice& choice, const std::string& pageName);

    // Sets or clears the term of the choice's kind.
    void applyChoice(const PickerChoice& choice);
    // The suffix of the terms now set.
    std::string combination() const;

    const std::optional<std::string>& categoryType() const { return m_categoryType; }
    const std::optional<std::string>& categoryRegion() const { return m_categoryRegion; }
    const std::optional<std::string>& categoryYear() const { return m_categoryYear; }

private:
    std::optional<std::string> m_categoryType;
    std::optional<std::string> m_categoryRegion;
    std::optional<std::string> m_categoryYear;
};
