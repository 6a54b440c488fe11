/*
 * Links layers into a tree: a parent holds its sublayers strongly, in order, and each sublayer
 * holds its parent weakly. Adding a layer first takes it off any previous parent.
 */
#include "uikit/Layer.h"

#include <algorithm>

namespace ui {

void Layer::addSublayer(const ns::Ref<Layer>& layer)
{
    if (!layer || layer.get() == this)
        return;
    // This copy keeps the layer alive through its removal, since its old parent may hold the last
    // strong reference to it.
    ns::Ref<Layer> keep = layer;
    layer->removeFromSuperlayer();
    m_sublayers.push_back(keep);
    keep->m_superlayer = self<Layer>();
}

void Layer::removeFromSuperlayer()
{
    auto parent = m_superlayer.lock();
    if (!parent)
        return;
    auto me = self<Layer>();
    auto& siblings = parent->m_sublayers;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), me), siblings.end());
    m_superlayer.reset();
}

} // namespace ui
