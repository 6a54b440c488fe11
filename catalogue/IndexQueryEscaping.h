#pragma once
// Outside text (what the user typed, ids from replies) put into a video index query as a plain value: every
// character of the index's query syntax ("+ - & | ! ( ) { } [ ] ^ \" ~ * ? : \ /") and every blank gets a
// backslash before it, so the index reads the text literally and it cannot open, close or join clauses.
// The result still has to be percent-escaped as an address component. Any thread.

#include <string>
#include <string_view>

std::string escapeIndexQueryValue(std::string_view text);
