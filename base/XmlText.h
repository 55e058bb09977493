// Parsing XML text with TinyXML so that it never reads past the text. The
// library takes a UTF-8 lead byte's whole sequence without looking for the end
// of the text, so a document that ends in the first byte of a sequence made it
// read beyond its buffer; every document is therefore parsed from a copy that
// ends in enough zero bytes for any sequence to stop on one.
#pragma once
#include <string>
#include <tinyxml.h>

// Parses `text` into `doc`; false when it does not parse (doc.Error() says why).
// Files the game writes back are read with TIXML_ENCODING_LEGACY, byte by byte
// as the library writes them: read as UTF-8, a stray lead byte swallows the
// bytes after it (a '<', a quote), so a damaged name would change, or stop the
// file from parsing, with every save. A UTF-8 byte-order mark is then skipped.
bool parseXmlText(TiXmlDocument& doc, const std::string& text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Reads the file at `path` whole, makes its line ends "\n" as the library's own
// file load does, and parses it as above. `opened` tells a file that cannot be
// read from one that does not parse.
bool loadXmlFile(TiXmlDocument& doc, const std::string& path, bool& opened,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
