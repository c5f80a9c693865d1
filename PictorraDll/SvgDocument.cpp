#include "SvgDocument.h"

#include <new>

#include "SvgParser.h"

SvgStatus SvgDocument::Parse(std::string_view text) {
    if (m_parsing)
        return SvgStatus::InvalidCall;
    m_parsing = true;
    SvgStatus status = SvgStatus::NoMemory;
    try {
        SvgParser parser(*this);
        status = parser.Parse(text);
    } catch (const std::bad_alloc&) {
        // Only outside the XML parser's events: those catch their own.
    }
    m_parsing = false;
    return status;
}

SvgElement* SvgDocument::FindById(std::string_view id) const {
    auto it = m_ids.find(std::string(id));
    return it == m_ids.end() ? nullptr : it->second;
}
