/*
 * Cuts marked-up text into runs of one look in a single pass from left to right. Ordinary
 * characters gather in a buffer, and each accepted tag first writes that buffer out under the
 * current look, then changes the look. An opening tag saves the look before it on a stack, from
 * which its closing tag restores it.
 */
#include "engine/ui/RichText.hpp"

#include <cctype>

namespace eng {

namespace {

// Names match exactly, lower case only; on false `out` is left as it was.
bool namedColor(std::string_view n, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},   {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},     {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.647f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (auto& e : names)
        if (n == e.name) {
            out = e.c;
            return true;
        }
    return false;
}

struct State {
    Color color;
    bool bold, italic;
};

enum class TagKind { Color, Bold, Italic };

}  // namespace

std::vector<TextRun> parseRichText(std::string_view s, Color base, bool bold, bool italic) {
    std::vector<TextRun> runs;
    std::vector<std::pair<TagKind, State>> stack;  // the state before each open tag
    State cur{base, bold, italic};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // Text whose look equals the last run's joins that run, so "a<b></b>b" gives one run "ab".
        if (!runs.empty() && runs.back().color == cur.color && runs.back().bold == cur.bold &&
            runs.back().italic == cur.italic)
            runs.back().text += pending;
        else
            runs.push_back({pending, cur.color, cur.bold, cur.italic});
        pending.clear();
    };
    auto close = [&](TagKind k) {
        // The innermost open tag of this kind; tags opened inside it close with it.
        for (size_t i = stack.size(); i-- > 0;)
            if (stack[i].first == k) {
                // The buffer goes out before the look is restored, or the text inside the tag
                // would take the outer look. In "<b>x<i>y</b>z" the z is plain, and a later "</i>"
                // finds nothing open and stays text.
                flush();
                cur = stack[i].second;
                stack.resize(i);
                return true;
            }
        return false;
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            pending += s[i++];
            continue;
        }
        size_t end = s.find('>', i);
        // With no '>' left, no further tag can follow, so the rest is text.
        if (end == std::string_view::npos) {
            pending += s.substr(i);
            break;
        }
        std::string_view tag = s.substr(i + 1, end - i - 1);
        bool handled = false;
        if (tag == "b" || tag == "i") {
            flush();
            stack.push_back({tag == "b" ? TagKind::Bold : TagKind::Italic, cur});
            (tag == "b" ? cur.bold : cur.italic) = true;
            handled = true;
        } else if (tag == "/b") {
            handled = close(TagKind::Bold);
        } else if (tag == "/i") {
            handled = close(TagKind::Italic);
        } else if (tag == "/color") {
            handled = close(TagKind::Color);
        } else if (tag.substr(0, 6) == "color=") {
            std::string value(tag.substr(6));
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            Color c;
            bool ok = (!value.empty() && value[0] == '#') ? Color::FromHex(value.c_str(), c) : namedColor(value, c);
            if (ok) {
                flush();
                stack.push_back({TagKind::Color, cur});
                // Multiplied by the base alpha and not the enclosing colour's, so nested colours
                // do not fade twice: red over a base alpha of 0.5 gets 0.5 at any depth.
                c.a *= base.a;
                cur.color = c;
                handled = true;
            }
        }
        if (handled) {
            i = end + 1;
        } else {
            // Only the '<' is taken as text, so a real tag before the same '>' is still found: in
            // "< <b>" the second '<' opens bold.
            pending += '<';
            ++i;
        }
    }
    flush();
    return runs;
}

}  // namespace eng
