#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

// A stretch of text with one look.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits markup into runs: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>,
// <b>, <i> and their closing tags, nested. Anything else that looks like a
// tag (unknown names, a closing tag with nothing open) stays as text; a tag
// left open lasts to the end. Alpha of the base colour applies to every run.
std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold = false, bool italic = false);

}  // namespace eng
