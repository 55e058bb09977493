// A look at how deeply an XML text nests its elements before TinyXML parses it:
// the library parses each element inside its parent's call, so a text of a few
// hundred kilobytes nested tens of thousands deep runs it out of stack.
#pragma once
#include <cstddef>
#include <string>

// Far above any file the game reads (level files, progress files, settings and
// plists nest at most a handful of elements) and far below what even a small
// thread stack (the browser's, a sanitizer build's) takes to parse.
constexpr int kMaxXmlDepth = 256;

// True when no element of `text` lies more than `maxDepth` elements deep. The
// scan follows the library's reading (comments, CDATA, declarations and quoted
// attribute values hold no elements; only a closing tag or "/>" ends one), and
// never counts less deep than the library would nest.
bool xmlDepthWithin(const std::string& text, int maxDepth = kMaxXmlDepth);
