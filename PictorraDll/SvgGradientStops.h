// The stops of a gradient. A gradient that names another shares the other's stops instead of copying them;
// the list is copied only when a gradient that shares it adds a stop of its own.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SvgGradientStop {
    double offset = 0;
    uint32_t rgb = 0;
    double opacity = 1;
};

class SvgGradientStops {
public:
    using List = std::vector<SvgGradientStop>;

    size_t size() const { return m_list ? m_list->size() : 0; }
    bool empty() const { return size() == 0; }
    const SvgGradientStop& operator[](size_t index) const {
        assert(index < size());
        return (*m_list)[index];
    }
    const SvgGradientStop& back() const { return (*this)[size() - 1]; }
    List::const_iterator begin() const { return m_list ? m_list->cbegin() : List::const_iterator{}; }
    List::const_iterator end() const { return m_list ? m_list->cend() : List::const_iterator{}; }

    void push_back(const SvgGradientStop& stop) {
        if (!m_list)
            m_list = std::make_shared<List>();
        else if (m_list.use_count() > 1)
            m_list = std::make_shared<List>(*m_list);  // shared: the others keep the stops they named
        m_list->push_back(stop);
    }

private:
    std::shared_ptr<List> m_list;
};
