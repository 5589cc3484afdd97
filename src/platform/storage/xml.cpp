// Parsing XML text with pugixml and reading elements the way the game's data files are written.
#include "platform/storage/xml.h"

namespace engine::xml {

namespace {

// pugixml drops text made only of white space unless told otherwise; a name like " " or an
// indented line must survive.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// Walks the subtree without recursion: a file may nest elements deeper than the stack goes.
void appendText(const pugi::xml_node& top, std::string& out) {
    pugi::xml_node node = top.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling()) node = node.parent();
        if (node == top) break;
        node = node.next_sibling();
    }
}

bool isNameEnd(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool startsTag(std::string_view text, std::size_t at, std::string_view prefix, std::string_view name) {
    const std::size_t end = at + prefix.size() + name.size();
    return end < text.size() && text.substr(at, prefix.size()) == prefix &&
           text.substr(at + prefix.size(), name.size()) == name && isNameEnd(text[end]);
}

}  // namespace

ParseResult parse(pugi::xml_document& doc, std::string_view text) {
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (result) return {true, {}, -1};
    return {false, std::string(result.description()) + " at offset " + std::to_string(result.offset), result.offset};
}

pugi::xml_node firstElementByPath(const pugi::xml_node& from, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || head != child.name()) continue;
        if (slash == std::string_view::npos) return child;
        if (pugi::xml_node found = firstElementByPath(child, path.substr(slash + 1))) return found;
    }
    return {};
}

std::string textContent(const pugi::xml_node& node) {
    std::string out;
    appendText(node, out);
    return out;
}

bool endsBefore(const pugi::xml_node& element, std::string_view text, std::ptrdiff_t offset) {
    const std::ptrdiff_t nameAt = element.offset_debug();
    if (nameAt < 1 || offset < 0 || static_cast<std::size_t>(offset) > text.size()) return false;
    const std::size_t start = static_cast<std::size_t>(nameAt - 1);
    // A text that ends too early is reported on its last character, which was itself read whole.
    const std::size_t limit = static_cast<std::size_t>(offset);
    if (start >= text.size() || text[start] != '<') return false;
    const std::string_view name = element.name();
    // Walk the tags of this name from the element's own start tag, counting nesting, until its
    // matching closing tag or the fault.
    int depth = 0;
    for (std::size_t at = text.find('<', start); at != std::string_view::npos && at < limit;
         at = text.find('<', at + 1)) {
        const bool closing = startsTag(text, at, "</", name);
        if (!closing && !startsTag(text, at, "<", name)) continue;
        const std::size_t tagEnd = text.find('>', at);
        if (tagEnd == std::string_view::npos || tagEnd > limit) return false;
        if (closing) {
            if (--depth == 0) return true;
        } else if (text[tagEnd - 1] == '/') {
            if (depth == 0) return true;
        } else {
            ++depth;
        }
    }
    return false;
}

}  // namespace engine::xml
