#include "SvgGradientPatterns.h"

SvgGradientPatterns::~SvgGradientPatterns() {
    for (auto& [gradient, entry] : m_entries) cairo_pattern_destroy(entry.pattern);
}

cairo_pattern_t* SvgGradientPatterns::Find(const SvgGradient& gradient, const EndPoints& ends) const {
    auto it = m_entries.find(&gradient);
    if (it == m_entries.end() || it->second.ends != ends)
        return nullptr;
    return cairo_pattern_reference(it->second.pattern);
}

void SvgGradientPatterns::Keep(const SvgGradient& gradient, const EndPoints& ends, cairo_pattern_t* pattern) {
    auto [it, added] = m_entries.try_emplace(&gradient, Entry{ends, nullptr});
    if (!added)
        cairo_pattern_destroy(it->second.pattern);
    it->second = Entry{ends, cairo_pattern_reference(pattern)};
}
