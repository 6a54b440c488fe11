#include "uikit/PickerView.h"

#include "foundation/Format.h"
#include "uikit/PickerViewDataSource.h"
#include "uikit/PickerViewDelegate.h"

#include <algorithm>

namespace ui {

namespace {
// Far more wheels than any picker shows; a data source answering more is not believed.
constexpr std::int64_t kMaxComponents = 64;
}

ns::Ref<View> PickerView::initWithFrame(const Rect& frame)
{
    View::initWithFrame(frame);
    return self<View>();
}

void PickerView::setFrame(const Rect& frame)
{
    View::setFrame(Rect(frame.origin, Size { frame.width(), kHeight }));
}

Size PickerView::sizeThatFits(Size size) const
{
    return { size.width > 0 ? size.width : 320, kHeight };
}

void PickerView::setDataSource(const ns::Ref<PickerViewDataSource>& dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
}

void PickerView::readCounts(std::optional<std::int64_t> only) const
{
    auto source = m_dataSource.lock();
    auto me = std::const_pointer_cast<PickerView>(self<PickerView>());
    if (!source || !me) {
        m_components.clear();
        m_loaded = true;
        return;
    }
    if (!only) {
        const std::int64_t count = std::clamp<std::int64_t>(source->numberOfComponentsInPickerView(me), 0, kMaxComponents);
        m_components.resize(static_cast<std::size_t>(count));
    }
    for (std::size_t index = 0; index < m_components.size(); ++index) {
        if (only && static_cast<std::int64_t>(index) != *only)
            continue;
        Component& component = m_components[index];
        component.rows = std::max<std::int64_t>(0, source->numberOfRowsInComponent(me, static_cast<std::int64_t>(index)));
        if (component.rows == 0)
            component.selected = -1;
        else
            component.selected = std::clamp<std::int64_t>(component.selected, 0, component.rows - 1);
    }
    m_loaded = true;
}

void PickerView::loadIfNeeded() const
{
    if (!m_loaded)
        readCounts(std::nullopt);
}

std::int64_t PickerView::numberOfComponents() const
{
    loadIfNeeded();
    return static_cast<std::int64_t>(m_components.size());
}

std::int64_t PickerView::numberOfRowsInComponent(std::int64_t component) const
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<std::int64_t>(m_components.size()))
        return 0;
    return m_components[static_cast<std::size_t>(component)].rows;
}

void PickerView::reloadAllComponents()
{
    readCounts(std::nullopt);
    setNeedsDisplay();
}

void PickerView::reloadComponent(std::int64_t component)
{
    if (!m_loaded)
        readCounts(std::nullopt);
    else
        readCounts(component);
    setNeedsDisplay();
}

bool PickerView::selectRow(std::int64_t row, std::int64_t component, bool animated)
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return false;
    m_components[static_cast<std::size_t>(component)].selected = row;
    setNeedsDisplay();
    return true;
}

bool PickerView::pickRow(std::int64_t row, std::int64_t component)
{
    if (!selectRow(row, component))
        return false;
    if (auto delegate = m_delegate.lock())
        delegate->didSelectRow(self<PickerView>(), row, component);
    return true;
}

std::int64_t PickerView::selectedRowInComponent(std::int64_t component) const
{
    loadIfNeeded();
    if (component < 0 || component >= static_cast<std::int64_t>(m_components.size()))
        return -1;
    return m_components[static_cast<std::size_t>(component)].selected;
}

std::optional<std::string> PickerView::titleForRow(std::int64_t row, std::int64_t component) const
{
    auto delegate = m_delegate.lock();
    if (!delegate || row < 0 || row >= numberOfRowsInComponent(component))
        return std::nullopt;
    return delegate->titleForRow(std::const_pointer_cast<PickerView>(self<PickerView>()), row, component);
}

void PickerView::didMoveToWindow()
{
    if (window())
        loadIfNeeded();
}

std::string PickerView::description() const
{
    std::string shown;
    for (std::int64_t component = 0; component < numberOfComponents(); ++component) {
        const std::int64_t row = selectedRowInComponent(component);
        shown += (shown.empty() ? "" : " | ") + (row >= 0 ? titleForRow(row, component).value_or("") : std::string());
    }
    return ns::format("PickerView [%@]", shown);
}

} // namespace ui
