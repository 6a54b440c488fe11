#pragma once
// The text a reader sees of simple HTML, such as the body of a mail written as HTML: paragraphs, list
// items, rows and line breaks each start a line, other tags and comments are dropped, runs of white space
// read as one space, and character references are decoded. Nothing is laid out beyond that. Any thread.

#include <string>
#include <string_view>

namespace ui {

// The lines of the HTML's text, joined by line feeds, without empty lines or spaces at their ends.
std::string readableTextOfHTML(std::string_view html);

} // namespace ui
