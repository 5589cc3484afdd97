// A small reader over pugixml: parsing with a readable error, first element by path, whole text content.
#pragma once

#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine::xml {

struct ParseResult {
    bool ok = false;
    // The parser's description followed by " at offset N"; empty when ok.
    std::string message;
    // Byte offset of the fault in the text; -1 when ok.
    std::ptrdiff_t offset = -1;
};

// Parses text into doc. Text made only of white space inside an element is kept, so that a text
// content reads exactly as written. On a fault doc keeps what was read before it.
ParseResult parse(pugi::xml_document& doc, std::string_view text);

// The first element in document order that matches a path of element names joined by "/"
// ("data/id" from the document), searching every branch; an empty node when there is none.
pugi::xml_node firstElementByPath(const pugi::xml_node& from, std::string_view path);

// Every piece of text inside the node, nested elements included, in document order.
std::string textContent(const pugi::xml_node& node);

// True when the element's closing tag lies before `offset` in `text` (the text it was parsed from):
// after a fault, tells an element that was read whole from one the fault cut short.
bool endsBefore(const pugi::xml_node& element, std::string_view text, std::ptrdiff_t offset);

}  // namespace engine::xml
