#pragma once
// Part of the precompiled standard headers: the instantiations of standard templates over standard types that
// most files make (texts and their views, optional texts and numbers, lists of texts, callbacks). Made here once,
// the precompiled header carries them to every file, which would otherwise instantiate them again. Nothing
// calls this function.

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvano_precompiled {

inline void instantiateCommonTemplates()
{
    std::string text("a");
    std::string_view view = text;
    text = view;
    text = "b";
    text = std::string(view.substr(1));
    text += view;
    (void)(text == view);
    (void)(text < text);
    (void)(text <=> text);
    (void)text.substr(1);
    (void)text.find(view);

    std::optional<std::string> optionalText(text);
    optionalText = text;
    optionalText = std::nullopt;
    (void)optionalText.value_or(text);
    std::optional<double> optionalReal(1.0);
    optionalReal = 2.0;
    std::optional<unsigned long> optionalCount(1ul);
    optionalCount = 2ul;

    std::vector<std::string> texts;
    texts.push_back(text);
    texts.emplace_back(view);
    texts.resize(3);
    std::vector<double> reals;
    reals.push_back(1.0);

    std::map<std::string, std::string> textMap;
    textMap[text] = text;
    (void)textMap.find(text);
    std::map<unsigned, std::string> numberedTexts;
    numberedTexts[1] = text;

    std::function<void()> callback = [] {};
    callback = nullptr;
    std::function<void(double)> progress = nullptr;
    progress = [](double) {};

    char digits[24];
    (void)std::to_chars(digits, digits + sizeof digits, 1);
    (void)std::to_chars(digits, digits + sizeof digits, 1l);
    unsigned long parsed = 0;
    (void)std::from_chars(digits, digits + 1, parsed);
}

} // namespace zelvano_precompiled
